// Plays arbitrary bytes as a module: set-up, then thousands of ticks with a few samples mixed
// in each, so that every row, command and voice position the bytes lead to is reached. The
// image is used exactly as given, however short: the player must never read outside it.
#include <cstddef>
#include <cstdint>

#include "embedded/player_tables.h"
#include "player/player_engine.h"

namespace {

constexpr int TICKS = 3000;
constexpr int SAMPLES_PER_TICK = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace retrace;
    PlayerEngine engine(embedded::player_tables().first<PLAYER_TABLES_SIZE>(), {data, size});
    engine.set_mix_rate(MIX_RATE);
    engine.init_module();
    for (int tick = 0; tick < TICKS; ++tick) {
        for (int sample = 0; sample < SAMPLES_PER_TICK; ++sample) engine.mix_voices();
        engine.player_tick();
        for (const VoiceState& voice : engine.voices) {
            if (voice.mixer.volume > MAX_VOLUME) __builtin_trap();  // no such VolumeTable row
        }
    }
    return 0;
}
