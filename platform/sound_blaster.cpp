#include "platform/sound_blaster.h"

#include "platform/machine.h"

namespace retrace {

SoundBlaster::SoundBlaster(Machine& machine) : machine_(machine) {}

uint8_t SoundBlaster::read_port(uint16_t port) {
    const Tick now = machine_.now();
    switch (port - BASE) {
        case 0xA:  // read data: the reset answer once it is ready
            if (answer_pending_ && now >= answer_at_) {
                answer_pending_ = false;
                return 0xAA;
            }
            return 0xFF;
        case 0xC:  // write-buffer status: bit 7 set while busy
            return now < busy_until_ ? 0xFF : 0x7F;
        case 0xE:  // read-buffer status: bit 7 set while data is available
            return answer_pending_ && now >= answer_at_ ? 0xFF : 0x7F;
        default:
            return 0xFF;
    }
}

void SoundBlaster::write_port(uint16_t port, uint8_t value) {
    const Tick now = machine_.now();
    if (port == BASE + 0x6) {
        if (value & 1) {
            in_reset_ = true;
        } else if (in_reset_) {
            in_reset_ = false;
            answer_pending_ = true;
            answer_at_ = now + RESET_LATENCY;
            awaiting_direct_byte_ = false;
            speaker_on_ = false;
        }
        return;
    }
    if (port != BASE + 0xC || in_reset_) return;
    busy_until_ = now + WRITE_BUSY;
    if (awaiting_direct_byte_) {
        awaiting_direct_byte_ = false;
        machine_.sound_output(SoundDevice::SOUND_BLASTER, value);
        return;
    }
    switch (value) {
        case 0x10:
            awaiting_direct_byte_ = true;
            break;
        case 0xD1:
            speaker_on_ = true;
            break;
        case 0xD3:
            speaker_on_ = false;
            break;
        default:
            break;
    }
}

}  // namespace retrace
