// The first printer port (0x378 data, 0x379 status, 0x37A control). With a Covox plugged in,
// every byte written to the data port is played at once by its resistor DAC.
#pragma once

#include <cstdint>

#include "platform/port_device.h"

namespace retrace {

class Machine;

class Covox : public PortDevice {
  public:
    static constexpr uint16_t DATA_PORT = 0x378;

    Covox(Machine& machine, bool plugged_in);

    uint8_t read_port(uint16_t port) override;
    void write_port(uint16_t port, uint8_t value) override;

  private:
    Machine& machine_;
    bool plugged_in_;
    uint8_t data_ = 0;
    uint8_t control_ = 0x0C;
};

}  // namespace retrace
