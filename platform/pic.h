// The 8259A interrupt controller of the PC (lines 0-7 at vectors 8-15), as far as the programs
// use it: one request bit per line, in-service bits cleared by end-of-interrupt, the mask.
#pragma once

#include <array>
#include <cstdint>

#include "platform/port_device.h"

namespace retrace {

class Pic : public PortDevice {
  public:
    static constexpr uint8_t VECTOR_BASE = 8;

    uint8_t read_port(uint16_t port) override;
    void write_port(uint16_t port, uint8_t value) override;

    // An edge on an IRQ line. A request while the line's previous request is still pending is
    // lost, as on the real controller.
    void request(int line);
    // The line the CPU would take now (highest priority, unmasked, not blocked by a line in
    // service at the same or higher priority), or -1.
    int next_request() const;
    // The CPU takes the request: pending becomes in service.
    void acknowledge(int line);
    void end_of_interrupt();  // non-specific EOI: clears the highest-priority in-service bit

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
