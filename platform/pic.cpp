#include "platform/pic.h"

namespace retrace {

uint8_t Pic::read_port(uint16_t port) {
    if (port == 0x21) return mask_register_;
    return read_in_service_ ? in_service_register_ : request_register_;
}

void Pic::write_port(uint16_t port, uint8_t value) {
    if (port == 0x21) {
        mask_register_ = value;
        return;
    }
    // OCW2 with the EOI bit; OCW3 selects which register port 0x20 reads back.
    if ((value & 0x18) == 0x00 && (value & 0x20)) {
        end_of_interrupt();
    } else if ((value & 0x18) == 0x08 && (value & 0x02)) {
        read_in_service_ = value & 0x01;
    }
}

void Pic::request(int line) {
    const uint8_t bit = static_cast<uint8_t>(1u << line);
    if (request_register_ & bit) {
        ++lost_[line];
        return;
    }
    request_register_ |= bit;
}

int Pic::next_request() const {
    for (int line = 0; line < 8; ++line) {
        const uint8_t bit = static_cast<uint8_t>(1u << line);
        if (in_service_register_ & bit) return -1;
        if ((request_register_ & bit) && !(mask_register_ & bit)) return line;
    }
    return -1;
}

void Pic::acknowledge(int line) {
    const uint8_t bit = static_cast<uint8_t>(1u << line);
    request_register_ &= static_cast<uint8_t>(~bit);
    in_service_register_ |= bit;
}

void Pic::end_of_interrupt() {
    // Clears the lowest set bit: line 0 has the highest priority.
    in_service_register_ &= static_cast<uint8_t>(in_service_register_ - 1);
}

}  // namespace retrace
