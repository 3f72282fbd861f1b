// The 8259A interrupt controller of the PC (lines 0-7 at vectors 8-15), as far as the programs
// use it: one request bit per line, in-service bits cleared by end-of-interrupt, the mask.
// Every timer interrupt passes through it, so all of it is inline.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "platform/port_device.h"

namespace retrace {

class Pic final : public PortDevice {
  public:
    static constexpr uint8_t VECTOR_BASE = 8;

    uint8_t read_port(uint16_t port) override {
        if (port == 0x21) return mask_register_;
        return read_in_service_ ? in_service_register_ : request_register_;
    }
    void write_port(uint16_t port, uint8_t value) override {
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

    // An edge on an IRQ line. A request while the line's previous request is still pending is
    // lost, as on the real controller.
    void request(int line) {
        const uint8_t bit = static_cast<uint8_t>(1u << line);
        if (request_register_ & bit) {
            ++lost_[line];
            return;
        }
        request_register_ |= bit;
    }
    // The line the CPU would take now (highest priority, unmasked, not blocked by a line in
    // service at the same or higher priority), or -1.
    int next_request() const {
        // After each interrupt the CPU asks again, and mostly nothing is pending.
        if (request_register_ == 0) return -1;
        uint32_t ready = request_register_ & ~uint32_t{mask_register_};
        // Only lines of higher priority than the highest one in service may interrupt it.
        if (const uint32_t in_service = in_service_register_; in_service != 0) {
            ready &= (in_service & (0u - in_service)) - 1u;
        }
        return ready == 0 ? -1 : std::countr_zero(ready);
    }
    // Whether a request on the line would be the CPU's next, with nothing else pending or in
    // service.
    bool would_take_at_once(int line) const {
        return request_register_ == 0 && in_service_register_ == 0 &&
               !(mask_register_ & (1u << line));
    }
    // The CPU takes the request: pending becomes in service.
    void acknowledge(int line) {
        const uint8_t bit = static_cast<uint8_t>(1u << line);
        request_register_ &= static_cast<uint8_t>(~bit);
        in_service_register_ |= bit;
    }
    // Non-specific EOI: clears the lowest set bit, as line 0 has the highest priority.
    void end_of_interrupt() {
        in_service_register_ &= static_cast<uint8_t>(in_service_register_ - 1);
    }

    uint8_t pending() const { return request_register_; }
    uint8_t in_service() const { return in_service_register_; }
    uint64_t lost_requests(int line) const { return lost_[line]; }

  private:
    uint8_t request_register_ = 0;
    uint8_t in_service_register_ = 0;
    uint8_t mask_register_ = 0;
    bool read_in_service_ = false;
    std::array<uint64_t, 8> lost_{};
};

}  // namespace retrace
