// One output sample of the four voices: the end test, the 16.16 advance, the scaled byte.
#include "player/player_engine.h"

namespace retrace {

uint8_t PlayerEngine::mix_voices() {
    uint8_t accumulator = 0x80;
    // A copy for the four voices: the compiler would read it again after each voice's stores.
    const ModuleImage module = module_;
    for (VoiceState& voice : voices) {
        uint32_t position = voice.position;
        // The test comes before the advance: a voice plays up to one step past its end.
        if (position >= voice.end_position) {
            if (voice.loop_end == NO_LOOP) continue;  // finished: silent until the next note
            // Back to the loop start, the overshoot dropped; the fraction runs on.
            voice.set_position_integer(voice.loop_start);
            position = voice.position;
        }
        position += voice.mixer.step;
        voice.position = position;
        const uint8_t x = module.byte(voice.sample_start + (position >> 16));
        accumulator += voice.volume_row[x];
    }
    return accumulator;
}

}  // namespace retrace
