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

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/covox.h"
#include "platform/dos.h"
#include "platform/interrupt_handler.h"
#include "platform/keyboard_controller.h"
#include "platform/pic.h"
#include "platform/pit.h"
#include "platform/port_device.h"
#include "platform/scheduler.h"
#include "platform/sound_blaster.h"
#include "platform/vga/vga.h"

namespace retrace {

// Which sound hardware the machine is fitted with.
enum class SoundHardware { SB_AND_COVOX, COVOX_ONLY, NONE };
// A DAC that a sample byte can reach.
enum class SoundDevice { NONE, SOUND_BLASTER, COVOX };

struct MachineConfig {
    MachineProfile profile{};
    SoundHardware sound = SoundHardware::SB_AND_COVOX;
    // A program started at power-on (Machine::start_program), if named.
    std::string program_dos_name;
    std::span<const uint8_t> program_file;
};

// What the program started last has done since its start.
struct ProgramShare {
    Tick started = 0;
    uint64_t frames = 0;
    uint64_t sound_bytes = 0;
    SoundDevice sound_device = SoundDevice::NONE;  // the DAC its first byte reached
};

// Host hooks, called from inside the machine at the virtual time of the event.
class MachineObserver {
  public:
    virtual ~MachineObserver() = default;
    // The beam entered the vertical retrace: the frame just scanned is complete.
    virtual void on_vertical_retrace(Tick) {}
    // A byte reached the Sound Blaster's DAC or the Covox.
    virtual void on_sound_byte(Tick, uint8_t) {}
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
    void advance(Tick ticks) { advance_to(now() + ticks); }
    void advance_to(Tick when) {
        if (when < scheduler_.next_due_) {
            if (when > scheduler_.now_) scheduler_.now_ = when;
            return;
        }
        run_events_until(when);
    }
    // Jumps to the next timed event (a blocking wait that nothing can end sooner).
    void idle();
    // Fast-forwards a loop that polls a port until a condition that holds from tick `ready`
    // on: skips the whole reads (one port access each) that begin before `ready` and during
    // which no timed event falls due. The loop's next real read then comes at the tick, and
    // sees the state, that reading port by port would give; an event could run a handler that
    // changes the condition or delays the reads, so reads around events stay real.
    void skip_polling_reads(Tick ready);
    void busy_loop(uint32_t iterations);
    void cpu_cycles(uint32_t cycles);
    const MachineProfile& profile() const { return config_.profile; }

    // Ports (10-bit ISA decoding; an unhandled port reads 0xFF).
    uint8_t in8(uint16_t port);
    void out8(uint16_t port, uint8_t value);
    void out16(uint16_t port, uint16_t value);  // low byte to port, high byte to port + 1

    // The graphics memory window at segment A000.
    void vram_write8(uint16_t offset, uint8_t value);
    void vram_write16(uint16_t offset, uint16_t value);
    uint8_t vram_read8(uint16_t offset);
    // REP MOVSW, REP MOVSB, REP STOSB: element by element; offsets wrap at 64 KB.
    void vram_copy_words(uint16_t offset, const uint16_t* words, size_t count);
    void vram_copy_bytes(uint16_t offset, const uint8_t* bytes, size_t count);
    void vram_fill(uint16_t offset, uint8_t value, size_t count);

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
    void set_observer(MachineObserver* observer) { observer_ = observer; }
    MachineObserver* observer() const { return observer_; }
    void set_deadline(Tick when) { scheduler_.set_due(EventSource::DEADLINE, when); }
    uint64_t frames() const { return frames_; }
    uint64_t sound_bytes() const { return sound_bytes_; }
    // A byte reached a DAC. The first device to play one is the one the program chose (in the
    // whole run, and in the share of each program).
    void sound_output(SoundDevice device, uint8_t value);
    SoundDevice sound_device_used() const { return sound_device_used_; }
    // The timer divisor in effect when the first sample was played (the sample rate).
    uint16_t sound_timer_divisor() const { return sound_timer_divisor_; }

  private:
    void run_events_until(Tick when);
    void fire_due_events();
    void dispatch_interrupts();
    // INT n: the vector's handler runs with the interrupt flag clear, as after an IRQ.
    void run_interrupt_handler(uint8_t n);
    // A string instruction (REP MOVSW, REP STOSB): `count` elements of `unit_cost` each; an
    // interrupt that falls due meanwhile sees the elements that began before it.
    template <class Element>
    void string_operation(size_t count, Tick unit_cost, Element element);
    void attach(PortDevice& device, std::initializer_list<uint16_t> ports);

    MachineConfig config_;
    Scheduler scheduler_;
    std::array<PortDevice*, 1024> ports_{};
    std::array<InterruptHandler, 256> vectors_{};
    bool interrupt_flag_ = true;
    uint64_t cpu_cycle_remainder_ = 0;
    uint64_t frames_ = 0;
    uint64_t sound_bytes_ = 0;
    SoundDevice sound_device_used_ = SoundDevice::NONE;
    uint16_t sound_timer_divisor_ = 0;
    // Where the counts stood when the last program started.
    Tick program_started_ = 0;
    uint64_t frames_before_program_ = 0;
    uint64_t sound_bytes_before_program_ = 0;
    SoundDevice program_sound_device_ = SoundDevice::NONE;
    MachineObserver* observer_ = nullptr;

    Pic pic_;
    Pit pit_;
    KeyboardController keyboard_;
    Vga vga_;
    SoundBlaster sound_blaster_;
    Covox covox_;
    Bios bios_;
    Dos dos_;
};

}  // namespace retrace
