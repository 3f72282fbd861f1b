// One output sample of the four voices: the end test, the 16.16 advance, the scaled byte.
#include "player/player_engine.h"

namespace retrace {

uint8_t PlayerEngine::mix_voices() {
    uint8_t accumulator = 0x80;
    // Copies for the four voices: the compiler would read them again after each voice's stores.
    const ModuleImage module = module_;
    const VolumeTable volumes = tables_.volume_table;
    for (VoiceState& voice : voices) {
        // The test comes before the advance: a voice plays up to one step past its end.
        if (voice.position_integer >= voice.mixer.end) {
            if (voice.loop_end == NO_LOOP) continue;    // finished: silent until the next note
            voice.position_integer = voice.loop_start;  // the overshoot is dropped
        }
        const uint32_t fraction = uint32_t{voice.position_fraction} + voice.mixer.step_fraction;
        voice.position_fraction = static_cast<uint16_t>(fraction);
        voice.position_integer += voice.mixer.step_integer + (fraction >> 16);
        const uint8_t x = module.byte(voice.sample_start + voice.position_integer);
        accumulator += volumes.entry(voice.mixer.volume, x);
    }
    return accumulator;
}

}  // namespace retrace
