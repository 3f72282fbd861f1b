// A device on the I/O bus. Each device attaches itself to the ports it decodes.
#pragma once

#include <cstdint>

namespace retrace {

class PortDevice {
  public:
    virtual ~PortDevice() = default;
    virtual uint8_t read_port(uint16_t port) = 0;
    virtual void write_port(uint16_t port, uint8_t value) = 0;
};

}  // namespace retrace
