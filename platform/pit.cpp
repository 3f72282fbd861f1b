#include "platform/pit.h"

namespace retrace {

Pit::Pit(Scheduler& scheduler) : scheduler_(scheduler) {}

uint8_t Pit::read_port(uint16_t) {
    return 0xFF;  // counter read-back is not used by the programs
}

void Pit::write_port(uint16_t port, uint8_t value) {
    if (port == 0x43) {
        // Only channel 0 drives anything here; the other channels' control words are ignored.
        // Access bits 00 are the counter-latch command: it freezes the count for reading and
        // leaves the mode, the access order and the divisor as they were.
        const bool counter_latch = ((value >> 4) & 3) == 0;
        if ((value >> 6) == 0 && !counter_latch) {
            control_ = value;
            expecting_high_ = false;
        }
        return;
    }
    if (port != 0x40) return;
    switch ((control_ >> 4) & 3) {
        case 1:  // low byte only
            load_divisor(value);
            break;
        case 2:  // high byte only
            load_divisor(static_cast<uint16_t>(value << 8));
            break;
        case 3:  // low byte, then high byte
            if (!expecting_high_) {
                pending_low_ = value;
                expecting_high_ = true;
            } else {
                expecting_high_ = false;
                load_divisor(static_cast<uint16_t>(value << 8 | pending_low_));
            }
            break;
        default:
            break;
    }
}

void Pit::load_divisor(uint16_t divisor) {
    // The new count starts at once; the first edge comes one full period later.
    divisor_ = divisor;
    period_ = Tick{divisor == 0 ? 65536u : divisor} * TICKS_PER_PIT_COUNT;
    scheduler_.set_due(EventSource::TIMER, scheduler_.now() + period_);
}

}  // namespace retrace
