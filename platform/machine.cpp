#include "platform/machine.h"

#include <algorithm>

namespace retrace {

Machine::Machine(const MachineConfig& config)
    : config_(config),
      pit_(scheduler_),
      keyboard_(scheduler_, pic_),
      vga_(scheduler_),
      sound_blaster_(*this),
      covox_(*this, config.sound != SoundHardware::NONE),
      bios_(*this),
      dos_(*this) {
    attach(pic_, {0x20, 0x21});
    attach(pit_, {0x40, 0x41, 0x42, 0x43});
    attach(keyboard_, {0x60, 0x61, 0x64});
    attach(vga_, {0x3B4, 0x3B5, 0x3BA, 0x3DA, 0x3D4, 0x3D5});
    for (uint16_t port = 0x3C0; port <= 0x3CF; ++port) attach(vga_, {port});
    if (config.sound == SoundHardware::SB_AND_COVOX) {
        attach(sound_blaster_, {0x226, 0x22A, 0x22C, 0x22E});
    }
    attach(covox_, {0x378, 0x379, 0x37A});
    bios_.power_on();
    if (!config.program_dos_name.empty()) {
        start_program(config.program_dos_name, config.program_file);
    }
}

void Machine::start_program(const std::string& dos_name, std::span<const uint8_t> file) {
    bios_.discard_buffered_keys();
    dos_.load_program_file(dos_name, file);
    program_started_ = now();
    frames_before_program_ = frames_;
    sound_bytes_before_program_ = sound_bytes_;
    program_sound_device_ = SoundDevice::NONE;
}

ProgramShare Machine::program_share() const {
    return {.started = program_started_,
            .frames = frames_ - frames_before_program_,
            .sound_bytes = sound_bytes_ - sound_bytes_before_program_,
            .sound_device = program_sound_device_};
}

void Machine::attach(PortDevice& device, std::initializer_list<uint16_t> ports) {
    for (uint16_t port : ports) ports_[port & 0x3FF] = &device;
}

void Machine::run_events_until(Tick when) {
    while (scheduler_.next_due_ <= std::max(when, scheduler_.now_)) {
        scheduler_.now_ = std::max(scheduler_.now_, scheduler_.next_due_);
        fire_due_events();
        dispatch_interrupts();
    }
    scheduler_.now_ = std::max(scheduler_.now_, when);
}

void Machine::idle() {
    const Tick next = scheduler_.next_due();
    advance_to(next == NEVER ? now() + 1 : next);
}

void Machine::skip_polling_reads(Tick ready) {
    const Tick now = scheduler_.now_;
    const Tick read = config_.profile.port_byte_access;
    if (ready <= now || read == 0) return;
    // Reads begin at now, now + read, ...: those beginning before `ready` see the condition
    // unmet, and those ending before the next event are undisturbed.
    const Tick unmet = (ready - now - 1) / read + 1;
    const Tick next = scheduler_.next_due_;
    const Tick undisturbed = next == NEVER ? unmet : next > now ? (next - now - 1) / read : 0;
    advance_to(now + std::min(unmet, undisturbed) * read);
}

void Machine::fire_due_events() {
    while (scheduler_.next_due_ <= scheduler_.now_) {
        // Earliest first; the enumeration order breaks ties.
        size_t source = 0;
        for (size_t i = 1; i < scheduler_.due_.size(); ++i) {
            if (scheduler_.due_[i] < scheduler_.due_[source]) source = i;
        }
        const Tick due = scheduler_.due_[source];
        switch (static_cast<EventSource>(source)) {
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
                if (observer_) observer_->on_vertical_retrace(due);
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
        run_interrupt_handler(static_cast<uint8_t>(Pic::VECTOR_BASE + line));
    }
}

void Machine::run_interrupt_handler(uint8_t n) {
    // The CPU pushes the flags and clears IF; IRET restores them.
    const bool saved_flag = interrupt_flag_;
    interrupt_flag_ = false;
    advance(config_.profile.interrupt_entry);
    if (vectors_[n]) vectors_[n]();
    interrupt_flag_ = saved_flag;
}

void Machine::sti() {
    interrupt_flag_ = true;
    dispatch_interrupts();
}

void Machine::busy_loop(uint32_t iterations) {
    advance(static_cast<Tick>(iterations) * config_.profile.loop_iteration);
}

void Machine::cpu_cycles(uint32_t cycles) {
    const uint64_t scaled = static_cast<uint64_t>(cycles) * MASTER_HZ + cpu_cycle_remainder_;
    cpu_cycle_remainder_ = scaled % config_.profile.cpu_hz;
    advance(scaled / config_.profile.cpu_hz);
}

uint8_t Machine::in8(uint16_t port) {
    PortDevice* device = ports_[port & 0x3FF];
    const uint8_t value = device ? device->read_port(port & 0x3FF) : 0xFF;
    advance(config_.profile.port_byte_access);
    return value;
}

void Machine::out8(uint16_t port, uint8_t value) {
    if (PortDevice* device = ports_[port & 0x3FF]) device->write_port(port & 0x3FF, value);
    advance(config_.profile.port_byte_access);
}

void Machine::out16(uint16_t port, uint16_t value) {
    if (PortDevice* device = ports_[port & 0x3FF]) device->write_port(port & 0x3FF, value & 0xFF);
    if (PortDevice* device = ports_[(port + 1) & 0x3FF]) {
        device->write_port((port + 1) & 0x3FF, value >> 8);
    }
    advance(config_.profile.port_word_access);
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

template <class Element>
void Machine::string_operation(size_t count, Tick unit_cost, Element element) {
    while (count > 0) {
        // Run the elements that begin before the next timed event; the event then happens at
        // its own tick, during the last of them.
        size_t run = count;
        if (const Tick next = scheduler_.next_due_; next != NEVER) {
            const Tick room = next > scheduler_.now_ ? (next - scheduler_.now_) / unit_cost + 1 : 1;
            run = static_cast<size_t>(std::min<Tick>(count, room));
        }
        for (size_t i = 0; i < run; ++i) element();
        count -= run;
        advance(run * unit_cost);
    }
}

void Machine::vram_copy_words(uint16_t offset, const uint16_t* words, size_t count) {
    string_operation(count, config_.profile.vram_word_write, [&] {
        vga_.write_memory(offset, *words & 0xFF);
        vga_.write_memory(static_cast<uint16_t>(offset + 1), *words >> 8);
        offset = static_cast<uint16_t>(offset + 2);
        ++words;
    });
}

void Machine::vram_copy_bytes(uint16_t offset, const uint8_t* bytes, size_t count) {
    string_operation(count, config_.profile.vram_byte_write,
                     [&] { vga_.write_memory(offset++, *bytes++); });
}

void Machine::vram_fill(uint16_t offset, uint8_t value, size_t count) {
    string_operation(count, config_.profile.vram_byte_write,
                     [&] { vga_.write_memory(offset++, value); });
}

void Machine::sound_output(SoundDevice device, uint8_t value) {
    if (sound_bytes_ == sound_bytes_before_program_) program_sound_device_ = device;
    if (sound_bytes_++ == 0) {
        sound_device_used_ = device;
        sound_timer_divisor_ = pit_.divisor();
    }
    if (observer_) observer_->on_sound_byte(now(), value);
}

}  // namespace retrace
