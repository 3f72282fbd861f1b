#include "platform/keyboard_controller.h"

namespace retrace {

KeyboardController::KeyboardController(Scheduler& scheduler, Pic& pic)
    : scheduler_(scheduler), pic_(pic) {}

uint8_t KeyboardController::read_port(uint16_t port) {
    switch (port) {
        case 0x60:
            if (output_full_) {
                output_full_ = false;
                schedule_next();
            }
            return output_;
        case 0x61:
            return port_b_;
        case 0x64:
            return output_full_ ? 0x15 : 0x14;  // bit 0: output buffer full; bit 2: self-test done
        default:
            return 0xFF;
    }
}

void KeyboardController::write_port(uint16_t port, uint8_t value) {
    if (port == 0x61) port_b_ = value;
}

void KeyboardController::type(Tick when, uint8_t scan_code) {
    if (!typed_.empty() && when < typed_.back().when) when = typed_.back().when;
    typed_.push_back({when, scan_code});
    if (typed_.size() == 1) schedule_next();
}

void KeyboardController::deliver() {
    if (output_full_ || typed_.empty()) {
        scheduler_.set_due(EventSource::KEYBOARD, NEVER);
        return;
    }
    output_ = typed_.front().code;
    typed_.pop_front();
    output_full_ = true;
    scheduler_.set_due(EventSource::KEYBOARD, NEVER);
    pic_.request(1);
}

void KeyboardController::schedule_next() {
    // The next code waits until the CPU has read the one in the output buffer.
    if (output_full_ || typed_.empty()) {
        scheduler_.set_due(EventSource::KEYBOARD, NEVER);
        return;
    }
    const Tick when = typed_.front().when;
    scheduler_.set_due(EventSource::KEYBOARD, when > scheduler_.now() ? when : scheduler_.now());
}

}  // namespace retrace
