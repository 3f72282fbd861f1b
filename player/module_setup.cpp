// Player set-up: the mixing rate, the instrument table and the initial state.
#include <algorithm>

#include "player/player_engine.h"
#include "player/stm_format.h"

namespace retrace {

PlayerEngine::PlayerEngine(std::span<const uint8_t, PLAYER_TABLES_SIZE> tables,
                           std::span<const uint8_t> module)
    : tables_(tables), module_(module) {
    for (VoiceState& voice : voices) prepare_mix(voice);
}

void PlayerEngine::set_mix_rate(uint16_t rate) {
    state.mix_rate = rate;
    state.rate_unit = static_cast<uint8_t>(rate / RATE_UNIT_DIVISOR);
    state.samples_per_tick = state.default_samples_per_tick =
        static_cast<uint16_t>(20 * state.rate_unit);
    state.timer_divisor = static_cast<uint16_t>(PIT_CLOCK / rate);
}

void PlayerEngine::init_module() {
    reset_player();
    // Samples follow the patterns in instrument order, each on a paragraph.
    uint32_t position = PATTERNS_OFFSET + module_.byte(PATTERN_COUNT_OFFSET) * PATTERN_SIZE;
    for (int n = 0; n < INSTRUMENT_COUNT; ++n) {
        const uint32_t record = INSTRUMENTS_OFFSET + n * INSTRUMENT_RECORD_SIZE;
        InstrumentEntry& entry = instruments[n];
        entry.sample_start = position;
        entry.length = module_.word(record + RECORD_LENGTH);
        entry.loop_start = module_.word(record + RECORD_LOOP_START);
        entry.loop_end = module_.word(record + RECORD_LOOP_END);
        // The VolumeTable has no row above 64: louder defaults play at 64.
        entry.default_volume = std::min(module_.byte(record + RECORD_DEFAULT_VOLUME), MAX_VOLUME);
        position += (entry.length + PARAGRAPH - 1) / PARAGRAPH * PARAGRAPH;
    }
}

void PlayerEngine::reset_player() {
    state.order_position = 0;
    state.row_offset = 0;
    state.ticks_left = 1;  // the first interrupt ends a tick and decodes row 0 of order 0
    state.samples_left = 1;
    state.samples_per_tick = state.default_samples_per_tick;
    instruments = {};
    voices = {};
    channels = {};
    for (VoiceState& voice : voices) prepare_mix(voice);
}

}  // namespace retrace
