#include "platform/sound_blaster.h"

namespace retrace {

uint8_t SoundBlaster::read_other_port(uint16_t port) {
    if (!fitted_) return 0xFF;
    const Tick now = scheduler_.now();
    switch (port - BASE) {
        case 0xA:  // read data: the reset answer once it is ready
            if (answer_pending_ && now >= answer_at_) {
                answer_pending_ = false;
                return 0xAA;
            }
            return 0xFF;
        case 0xE:  // read-buffer status: bit 7 set while data is available
            return answer_pending_ && now >= answer_at_ ? 0xFF : 0x7F;
        default:
            return 0xFF;
    }
}

void SoundBlaster::write_other_port(uint16_t port, uint8_t value) {
    // Only the reset port takes a byte here; the write port ignores them during a reset.
    if (port != BASE + 0x6 || !fitted_) return;
    if (value & 1) {
        in_reset_ = true;
    } else if (in_reset_) {
        in_reset_ = false;
        answer_pending_ = true;
        answer_at_ = scheduler_.now() + RESET_LATENCY;
        awaiting_direct_byte_ = false;
        speaker_on_ = false;
    }
}

void SoundBlaster::take_command(uint8_t command) {
    switch (command) {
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
