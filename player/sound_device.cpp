// Chooses the output: a Sound Blaster at 0x220 when its DSP answers a reset, else the Covox.
#include "platform/pc_ops.h"
#include "player/player.h"

namespace retrace {
namespace {

constexpr uint8_t DSP_SPEAKER_ON = 0xD1;

}  // namespace

void Player::detect_sound_device() {
    if (dsp_reset(machine_)) {
        dsp_write(machine_, DSP_SPEAKER_ON);
        sound_output = {SoundOutput::SOUND_BLASTER_PORT, true};
    } else {
        sound_output = {SoundOutput::COVOX_PORT, false};
    }
}

}  // namespace retrace
