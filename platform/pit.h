// The 8253/8254 interval timer, channel 0 (IRQ0). Mode 3 with a 16-bit divisor; 0 means 65,536.
#pragma once

#include <cstdint>

#include "platform/port_device.h"
#include "platform/scheduler.h"

namespace retrace {

class Pit final : public PortDevice {
  public:
    explicit Pit(Scheduler& scheduler);

    uint8_t read_port(uint16_t port) override;
    void write_port(uint16_t port, uint8_t value) override;

    // Called by the machine when channel 0 reaches its terminal count; schedules the next.
    void expire() {
        scheduler_.set_due(EventSource::TIMER, scheduler_.due(EventSource::TIMER) + period_);
    }

    uint16_t divisor() const { return divisor_; }
    Tick period() const { return period_; }  // master ticks between two IRQ0 edges

  private:
    void load_divisor(uint16_t divisor);

    Scheduler& scheduler_;
    uint16_t divisor_ = 0;
    Tick period_ = 65536 * TICKS_PER_PIT_COUNT;
    uint8_t control_ = 0x36;
    uint8_t pending_low_ = 0;
    bool expecting_high_ = false;
};

}  // namespace retrace
