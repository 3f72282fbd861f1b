// The keyboard controller (port 0x60 data, 0x64 status) with the system control port 0x61,
// whose bit 7 acknowledges a key on PC/XT-style handlers. Scan codes arrive stamped with the
// virtual time at which they are typed; each one waits in the controller's one-byte output
// buffer, raising IRQ1, until the CPU has read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/pic.h"
#include "platform/port_device.h"
#include "platform/scheduler.h"

namespace retrace {

class KeyboardController final : public PortDevice {
  public:
    KeyboardController(Scheduler& scheduler, Pic& pic);

    uint8_t read_port(uint16_t port) override;
    void write_port(uint16_t port, uint8_t value) override;

    // A scan code typed at `when` (not before the last one queued).
    void type(Tick when, uint8_t scan_code);
    // Called by the machine when the next typed code is due.
    void deliver();

    bool output_full() const { return output_full_; }

  private:
    struct Typed {
        Tick when;
        uint8_t code;
    };
    void schedule_next();

    Scheduler& scheduler_;
    Pic& pic_;
    std::deque<Typed> typed_;
    uint8_t output_ = 0;
    bool output_full_ = false;
    uint8_t port_b_ = 0;
};

}  // namespace retrace
