// The virtual PC: one clock, the I/O bus with its devices, the interrupt vector table, the PIC
// and the BIOS and DOS services. Programs run natively and reach the hardware only through
// this class and the port-level operations built on it (vga_ops.h, pc_ops.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/covox.h"
#include "platform/cpu_clock.h"
#include "platform/cpu_load.h"
#include "platform/dac_output.h"
#include "platform/dos.h"
#include "platform/interrupt_handler.h"
#include "platform/interrupt_stats.h"
#include "platform/keyboard_controller.h"
#include "platform/machine_observer.h"
#include "platform/music_status.h"
#include "platform/pic.h"
#include "platform/pit.h"
#include "platform/scheduler.h"
#include "platform/sound_blaster.h"
#include "platform/vga/vga.h"

namespace retrace {

// Which sound hardware the machine is fitted with.
enum class SoundHardware { SB_AND_COVOX, COVOX_ONLY, NONE };

struct MachineConfig {
    MachineProfile profile{};
    SoundHardware sound = SoundHardware::SB_AND_COVOX;
    // A program started at power-on (Machine::start_program), if named.
    std::string program_dos_name{};
    std::span<const uint8_t> program_file{};
};

// What the program started last has done since its start.
struct ProgramShare {
    Tick started = 0;
    uint64_t frames = 0;
    uint64_t sound_bytes = 0;
    SoundDevice sound_device = SoundDevice::NONE;  // the DAC its first byte reached
    uint64_t late_frames = 0;
    uint64_t missed_retraces = 0;  // of the late frames, those whose wait missed a retrace
    Tick busy_ticks = 0;           // outside its waits for the retrace and for keys
};

// Unwinds a program when it ends through DOS (function 0x4C).
struct ProgramTerminated {};

// Unwinds a program when the host stops the run.
struct RunStopped {
    enum class Reason { TIMEOUT, CLOSED } reason;
};

class Machine {
  public:
    explicit Machine(const MachineConfig& config = {});
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Time. Every operation below moves the clock by its cost; interrupts that fall due on
    // the way are dispatched at their exact virtual time while the interrupt flag is set.
    Tick now() const { return scheduler_.now(); }
    void advance(Tick ticks) {
        // Most steps end before the next event: the clock only moves on.
        const Tick when = scheduler_.now_ + ticks;
        if (when < scheduler_.next_due_) {
            scheduler_.now_ = when;
            return;
        }
        run_events_until(when);
    }
    void advance_to(Tick when) {
        if (when < scheduler_.next_due_) {
            if (when > scheduler_.now_) scheduler_.now_ = when;
            return;
        }
        run_events_until(when);
    }
    // Jumps to the next timed event (a blocking wait that nothing can end sooner).
    void idle();
    // Idles from event to event until an interrupt handler has made `count` non-zero: a HLT
    // loop, such as the BIOS's wait for a key, with the events run in one place.
    void idle_until_nonzero(const size_t& count);
    // Fast-forwards a loop that polls `port` until a condition that holds from tick `ready`
    // on: skips the whole reads (one port access each) that begin before `ready` and during
    // which no timed event falls due. The loop's next real read then comes at the tick, and
    // sees the state, that reading port by port would give; an event could run a handler that
    // changes the condition or delays the reads, so reads around events stay real.
    void skip_polling_reads(uint16_t port, Tick ready);
    // Fast-forwards a loop that only repeats one step of `step` ticks, such as a program asking
    // the BIOS again and again whether a key has come: skips the whole steps that end before
    // the next timed event. Only an event can bring what the loop waits for, so those steps
    // would all see nothing new; the loop's next real step comes at the tick it would have.
    void skip_undisturbed_steps(Tick step);
    void busy_loop(uint32_t iterations);
    void cpu_cycles(uint32_t cycles) { advance(cpu_clock_.ticks_for(cycles)); }
    const MachineProfile& profile() const { return config_.profile; }

    // Ports (10-bit ISA decoding; an unhandled port reads 0xFF).
    uint8_t in8(uint16_t port) {
        port &= 0x3FF;
        const uint8_t value =
            on_port(port, [port](auto& device) { return device.read_port(port); });
        advance(port_byte_cost(port));
        return value;
    }
    void out8(uint16_t port, uint8_t value) {
        write_port(port, value);
        advance(port_byte_cost(port & 0x3FF));
    }
    void out16(uint16_t port, uint16_t value) {  // low byte to port, high byte to port + 1
        write_port(port, value & 0xFF);
        write_port(port + 1, value >> 8);
        advance(config_.profile.port_word_access);
    }

    // The graphics memory window at segment A000.
    void vram_write8(uint16_t offset, uint8_t value);
    void vram_write16(uint16_t offset, uint16_t value);
    uint8_t vram_read8(uint16_t offset);
    // REP MOVSW, REP MOVSB, REP STOSB: element by element; offsets wrap at 64 KB.
    void vram_copy_words(uint16_t offset, const uint16_t* words, size_t count);
    void vram_copy_bytes(uint16_t offset, const uint8_t* bytes, size_t count);
    void vram_fill(uint16_t offset, uint8_t value, size_t count);

    // The foreground's waits for the vertical retrace and for keys (ForegroundWait marks them),
    // and what the CPU's time went into.
    void begin_wait(bool for_retrace);
    void end_wait(bool for_retrace) { cpu_load_.wait_ended(now(), frames_, for_retrace); }
    const CpuLoad& cpu_load() const { return cpu_load_; }

    // The interrupt flag and the vector table.
    void cli() { interrupt_flag_ = false; }
    void sti();
    bool interrupt_flag() const { return interrupt_flag_; }
    InterruptHandler vector(uint8_t n) const { return vectors_[n]; }
    void set_vector(uint8_t n, InterruptHandler handler) { vectors_[n] = handler; }

    // Devices and services.
    Scheduler& scheduler() { return scheduler_; }
    Pic& pic() { return pic_; }
    Pit& pit() { return pit_; }
    const Pit& pit() const { return pit_; }
    KeyboardController& keyboard() { return keyboard_; }
    Vga& vga() { return vga_; }
    const Vga& vga() const { return vga_; }
    SoundBlaster& sound_blaster() { return sound_blaster_; }
    Covox& covox() { return covox_; }
    Bios& bios() { return bios_; }
    Dos& dos() { return dos_; }

    // Host side.
    // Starts a program as typed at the DOS prompt, keeping the machine as the program before
    // left it: the prompt's command line has taken the keys typed ahead (the BIOS buffer is
    // empty), the drive shows the program's own file under its DOS name, and the program's
    // share of frames and sound counts from now.
    void start_program(const std::string& dos_name, std::span<const uint8_t> file);
    ProgramShare program_share() const;
    // Replacing the observer hands the old one the sound bytes still held for it.
    void set_observer(MachineObserver* observer) {
        dac_output_.set_observer(observer);
        observer_ = observer;
    }
    MachineObserver* observer() const { return observer_; }
    // Read-only views for observers (the inspector): interrupts served, and the status that a
    // music player publishes while it plays (null when none does).
    const InterruptStats& interrupt_stats() const { return interrupt_stats_; }
    void publish_music_status(const MusicStatus* status) { music_status_ = status; }
    const MusicStatus* music_status() const { return music_status_; }
    void set_deadline(Tick when) { scheduler_.set_due(EventSource::DEADLINE, when); }
    uint64_t frames() const { return frames_; }
    uint64_t sound_bytes() const { return dac_output_.bytes(); }
    // The DAC the program chose: the first one to play a byte.
    SoundDevice sound_device_used() const { return dac_output_.device_used(); }
    // The timer divisor in effect when the first sample was played (the sample rate).
    uint16_t sound_timer_divisor() const { return dac_output_.timer_divisor(); }

  private:
    // The VGA's ports answer on the card's bus, the others on the ISA bus.
    uint32_t port_byte_cost(uint16_t port) const {
        return port >= 0x3B0 && port <= 0x3DF ? config_.profile.video_port_access
                                              : config_.profile.port_byte_access;
    }
    void run_events_until(Tick when);
    // Fires the events due now, the timer's edge first among them, and serves the requests.
    void fire_timer_edge();
    void fire_due_events();
    void dispatch_interrupts();
    // INT n: the vector's handler runs with the interrupt flag clear, as after an IRQ.
    void run_interrupt_handler(uint8_t n);
    // A string instruction (REP MOVSW, REP STOSB): `count` elements of `unit_cost` each; an
    // interrupt that falls due meanwhile sees the elements that began before it. The elements
    // go in runs between events: `elements(first, run)` does elements first to first + run - 1.
    template <class Elements>
    void string_operation(size_t count, Tick unit_cost, Elements elements);
    // What answers on a port that no device decodes: reads float high, writes go nowhere.
    struct NoDevice {
        uint8_t read_port(uint16_t) { return 0xFF; }
        void write_port(uint16_t, uint8_t) {}
    };
    // Calls `access` with the device that decodes the port (its low 10 bits). The decoding is
    // fixed wiring, so a port known where the program accesses it reaches its device directly.
    template <class Access>
    std::invoke_result_t<Access, Pic&> on_port(uint16_t port, Access access) {
        if (port >= 0x3C0 && port <= 0x3CF) return access(vga_);
        switch (port) {
            case 0x20:
            case 0x21:
                return access(pic_);
            case 0x40:
            case 0x41:
            case 0x42:
            case 0x43:
                return access(pit_);
            case 0x60:
            case 0x61:
            case 0x64:
                return access(keyboard_);
            case 0x3B4:
            case 0x3B5:
            case 0x3BA:
            case 0x3D4:
            case 0x3D5:
            case 0x3DA:
                return access(vga_);
            case SoundBlaster::BASE + 0x6:
            case SoundBlaster::BASE + 0xA:
            case SoundBlaster::BASE + 0xC:
            case SoundBlaster::BASE + 0xE:
                return access(sound_blaster_);  // which answers as an empty slot if not fitted
            case Covox::DATA_PORT:
            case Covox::DATA_PORT + 1:
            case Covox::DATA_PORT + 2:
                return access(covox_);
            default:
                break;
        }
        NoDevice none;
        return access(none);
    }
    void write_port(uint16_t port, uint8_t value) {  // the device's side of an OUT
        port &= 0x3FF;
        on_port(port, [port, value](auto& device) { device.write_port(port, value); });
    }

    MachineConfig config_;
    Scheduler scheduler_;
    std::array<InterruptHandler, 256> vectors_{};
    bool interrupt_flag_ = true;
    CpuClock cpu_clock_;
    CpuLoad cpu_load_;
    uint64_t frames_ = 0;
    // When the last program started, and the counts by then.
    Tick program_started_ = 0;
    uint64_t frames_before_program_ = 0;
    uint64_t late_frames_before_program_ = 0;
    uint64_t missed_retraces_before_program_ = 0;
    Tick busy_before_program_ = 0;
    MachineObserver* observer_ = nullptr;
    InterruptStats interrupt_stats_;
    const MusicStatus* music_status_ = nullptr;

    Pic pic_;
    Pit pit_;
    DacOutput dac_output_;
    KeyboardController keyboard_;
    Vga vga_;
    SoundBlaster sound_blaster_;
    Covox covox_;
    Bios bios_;
    Dos dos_;
};

// Marks a wait of the foreground for the CPU's load figures, for as long as it lives.
class ForegroundWait {
  public:
    enum class For { RETRACE, KEY };
    ForegroundWait(Machine& machine, For what) : machine_(machine), retrace_(what == For::RETRACE) {
        machine_.begin_wait(retrace_);
    }
    ~ForegroundWait() { machine_.end_wait(retrace_); }
    ForegroundWait(const ForegroundWait&) = delete;
    ForegroundWait& operator=(const ForegroundWait&) = delete;

  private:
    Machine& machine_;
    bool retrace_;
};

}  // namespace retrace
