#include "platform/covox.h"

#include "platform/machine.h"

namespace retrace {

Covox::Covox(Machine& machine, bool plugged_in) : machine_(machine), plugged_in_(plugged_in) {}

uint8_t Covox::read_port(uint16_t port) {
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

void Covox::write_port(uint16_t port, uint8_t value) {
    if (port == DATA_PORT) {
        data_ = value;
        if (plugged_in_) machine_.sound_output(SoundDevice::COVOX, value);
    } else if (port == DATA_PORT + 2) {
        control_ = value;
    }
}

}  // namespace retrace
