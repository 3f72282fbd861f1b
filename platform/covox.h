// The first printer port (0x378 data, 0x379 status, 0x37A control). With a Covox plugged in,
// every byte written to the data port is played at once by its resistor DAC.
#pragma once

#include <cstdint>

#include "platform/dac_output.h"
#include "platform/port_device.h"

namespace retrace {

class Covox final : public PortDevice {
  public:
    static constexpr uint16_t DATA_PORT = 0x378;

    Covox(DacOutput& dac, bool plugged_in) : dac_(dac), plugged_in_(plugged_in) {}

    uint8_t read_port(uint16_t port) override {
        switch (port - DATA_PORT) {
            case 0:
                return data_;
            case 1:
                return 0xDF;  // printer status: not busy, selected, no error
            case 2:
                return control_;
            default:
                return 0xFF;
        }
    }
    void write_port(uint16_t port, uint8_t value) override {
        if (port == DATA_PORT) {
            data_ = value;
            if (plugged_in_) dac_.play(SoundDevice::COVOX, value);
        } else if (port == DATA_PORT + 2) {
            control_ = value;
        }
    }

  private:
    DacOutput& dac_;
    bool plugged_in_;
    uint8_t data_ = 0;
    uint8_t control_ = 0x0C;
};

}  // namespace retrace
