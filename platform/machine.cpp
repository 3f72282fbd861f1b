#include "platform/machine.h"

#include <algorithm>
#include <bit>

namespace retrace {

Machine::Machine(const MachineConfig& config)
    : config_(config),
      cpu_clock_(config.profile.cpu_hz, config.profile.cycles_per_100_486_cycles),
      pit_(scheduler_),
      dac_output_(scheduler_, pit_),
      keyboard_(scheduler_, pic_),
      vga_(scheduler_),
      sound_blaster_(scheduler_, dac_output_, config.sound == SoundHardware::SB_AND_COVOX),
      covox_(dac_output_, config.sound != SoundHardware::NONE),
      bios_(*this),
      dos_(*this) {
    bios_.power_on();
    dos_.boot();
    if (!config.program_dos_name.empty()) {
        start_program(config.program_dos_name, config.program_file);
    }
}

void Machine::start_program(const std::string& dos_name, std::span<const uint8_t> file) {
    bios_.discard_buffered_keys();
    dos_.load_program_file(dos_name, file);
    program_started_ = now();
    frames_before_program_ = frames_;
    late_frames_before_program_ = cpu_load_.late_frames();
    missed_retraces_before_program_ = cpu_load_.missed_retraces();
    busy_before_program_ = cpu_load_.busy_ticks(now());
    cpu_load_.forget_last_retrace_wait();
    dac_output_.begin_share();
}

ProgramShare Machine::program_share() const {
    return {.started = program_started_,
            .frames = frames_ - frames_before_program_,
            .sound_bytes = dac_output_.share_bytes(),
            .sound_device = dac_output_.share_device(),
            .late_frames = cpu_load_.late_frames() - late_frames_before_program_,
            .missed_retraces = cpu_load_.missed_retraces() - missed_retraces_before_program_,
            .busy_ticks = cpu_load_.busy_ticks(now()) - busy_before_program_};
}

void Machine::begin_wait(bool for_retrace) {
    cpu_load_.wait_began(now(), frames_);
    if (for_retrace && observer_) {
        dac_output_.hand_over();  // the sound up to now comes first
        observer_->on_retrace_wait(now());
    }
}

// Every timer interrupt passes through here: the event, the controller and the dispatch are
// pulled into this one function rather than called.
[[gnu::flatten]] void Machine::run_events_until(Tick when) {
    while (scheduler_.next_due_ <= std::max(when, scheduler_.now_)) {
        scheduler_.now_ = std::max(scheduler_.now_, scheduler_.next_due_);
        if (scheduler_.next_source_ == EventSource::TIMER) {
            fire_timer_edge();
        } else {
            fire_due_events();
            dispatch_interrupts();
        }
    }
    scheduler_.now_ = std::max(scheduler_.now_, when);
}

void Machine::fire_timer_edge() {
    // The common case, a music player's timer once per sample: nothing else falls due at the
    // edge and the CPU takes IRQ0 at once, so the request goes straight into service.
    if (interrupt_flag_ && pic_.would_take_at_once(0)) {
        pit_.expire();
        if (scheduler_.next_due_ > scheduler_.now_) {
            pic_.acknowledge(0);
            ++interrupt_stats_.served[0];
            run_interrupt_handler(Pic::VECTOR_BASE);
            dispatch_interrupts();
            return;
        }
        pic_.request(0);  // the other events due at this tick come first
    }
    fire_due_events();
    dispatch_interrupts();
}

void Machine::idle() {
    const Tick next = scheduler_.next_due();
    advance_to(next == NEVER ? now() + 1 : next);
}

// A music player's timer interrupt runs here once per sample while the foreground waits.
[[gnu::flatten]] void Machine::idle_until_nonzero(const size_t& count) {
    while (count == 0) {
        // Mostly the timer's edge comes next: the clock jumps to it, and then runs what else
        // has fallen due by the handler's end, as idle() would.
        const Tick next = scheduler_.next_due_;
        if (scheduler_.next_source_ != EventSource::TIMER || next == NEVER ||
            next < scheduler_.now_) {
            idle();
            continue;
        }
        scheduler_.now_ = next;
        fire_timer_edge();
        advance_to(scheduler_.now_);
    }
}

void Machine::skip_polling_reads(uint16_t port, Tick ready) {
    const Tick now = scheduler_.now_;
    const Tick read = port_byte_cost(port & 0x3FF);
    if (ready <= now || read == 0) return;
    // Reads begin at now, now + read, ...: those beginning before `ready` see the condition
    // unmet, and those ending before the next event are undisturbed.
    const Tick unmet = (ready - now - 1) / read + 1;
    const Tick next = scheduler_.next_due_;
    const Tick undisturbed = next == NEVER ? unmet : next > now ? (next - now - 1) / read : 0;
    advance_to(now + std::min(unmet, undisturbed) * read);
}

void Machine::skip_undisturbed_steps(Tick step) {
    const Tick now = scheduler_.now_;
    const Tick next = scheduler_.next_due_;
    if (step == 0 || next == NEVER || next <= now) return;
    advance_to(now + (next - now - 1) / step * step);
}

void Machine::fire_due_events() {
    while (scheduler_.next_due_ <= scheduler_.now_) {
        const Tick due = scheduler_.next_due_;
        switch (scheduler_.next_source_) {
            case EventSource::TIMER:
                pit_.expire();
                pic_.request(0);
                break;
            case EventSource::KEYBOARD:
                keyboard_.deliver();
                break;
            case EventSource::VERTICAL_RETRACE:
                scheduler_.set_due(EventSource::VERTICAL_RETRACE,
                                   vga_.next_vertical_retrace(due + 1));
                ++frames_;
                cpu_load_.frame_ended(scheduler_.now_);
                if (observer_) {
                    dac_output_.hand_over();  // the sound up to the frame comes first
                    observer_->on_vertical_retrace(due);
                }
                break;
            case EventSource::DEADLINE:
                scheduler_.set_due(EventSource::DEADLINE, NEVER);
                throw RunStopped{RunStopped::Reason::TIMEOUT};
            case EventSource::COUNT:
                break;
        }
    }
}

void Machine::dispatch_interrupts() {
    while (interrupt_flag_) {
        const int line = pic_.next_request();
        if (line < 0) return;
        pic_.acknowledge(line);
        ++interrupt_stats_.served[line];
        run_interrupt_handler(static_cast<uint8_t>(Pic::VECTOR_BASE + line));
    }
}

void Machine::run_interrupt_handler(uint8_t n) {
    // The CPU pushes the flags and clears IF; IRET restores them.
    const bool saved_flag = interrupt_flag_;
    interrupt_flag_ = false;
    cpu_load_.handler_entered(now());
    advance(config_.profile.interrupt_entry);
    if (vectors_[n]) vectors_[n]();
    cpu_load_.handler_left(now());
    interrupt_flag_ = saved_flag;
}

void Machine::sti() {
    interrupt_flag_ = true;
    dispatch_interrupts();
}

void Machine::busy_loop(uint32_t iterations) {
    advance(static_cast<Tick>(iterations) * config_.profile.loop_iteration);
}

void Machine::vram_write8(uint16_t offset, uint8_t value) {
    vga_.write_memory(offset, value);
    advance(config_.profile.vram_byte_write);
}

void Machine::vram_write16(uint16_t offset, uint16_t value) {
    vga_.write_memory(offset, value & 0xFF);
    vga_.write_memory(static_cast<uint16_t>(offset + 1), value >> 8);
    advance(config_.profile.vram_word_write);
}

uint8_t Machine::vram_read8(uint16_t offset) {
    const uint8_t value = vga_.read_memory(offset);
    advance(config_.profile.vram_read);
    return value;
}

template <class Elements>
void Machine::string_operation(size_t count, Tick unit_cost, Elements elements) {
    for (size_t first = 0; first < count;) {
        // Run the elements that begin before the next timed event; the event then happens at
        // its own tick, during the last of them.
        size_t run = count - first;
        if (const Tick next = scheduler_.next_due_; next != NEVER) {
            const Tick room = next > scheduler_.now_ ? (next - scheduler_.now_) / unit_cost + 1 : 1;
            run = static_cast<size_t>(std::min<Tick>(run, room));
        }
        elements(first, run);
        first += run;
        advance(run * unit_cost);
    }
}

// x86 memory holds a word's low byte first, as this host does.
static_assert(std::endian::native == std::endian::little);

void Machine::vram_copy_words(uint16_t offset, const uint16_t* words, size_t count) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(words);
    string_operation(count, config_.profile.vram_word_write, [&](size_t first, size_t run) {
        vga_.write_memory_run(static_cast<uint16_t>(offset + 2 * first), bytes + 2 * first,
                              2 * run);
    });
}

void Machine::vram_copy_bytes(uint16_t offset, const uint8_t* bytes, size_t count) {
    string_operation(count, config_.profile.vram_byte_write, [&](size_t first, size_t run) {
        vga_.write_memory_run(static_cast<uint16_t>(offset + first), bytes + first, run);
    });
}

void Machine::vram_fill(uint16_t offset, uint8_t value, size_t count) {
    string_operation(count, config_.profile.vram_byte_write, [&](size_t first, size_t run) {
        vga_.fill_memory_run(static_cast<uint16_t>(offset + first), value, run);
    });
}

}  // namespace retrace
