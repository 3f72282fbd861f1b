// Times a song by letting the player's sequencer decode its rows (five ticks a row, set speed,
// position jump, pattern break, the end marker): how long it plays before it repeats, and when
// the order position reaches a given entry.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "player/player_records.h"
#include "tools/songgen/song.h"
#include "tools/songgen/song_error.h"

namespace retrace::songgen {

struct RowVisit {
    int order_index;
    int row;
    int64_t start_sample;  // when the row is decoded, counted from the decoding of the first row
    int samples;           // output samples at MIX_RATE until the next row
};

struct Timeline {
    std::vector<RowVisit> rows;  // every row played before the song repeats
    int64_t loop_sample;         // when the first repeated row is decoded
};

// Throws SongError when a position jump goes past the end marker.
Timeline play_through(const Song& song);

// When the sequencer's order position (the entry of the next row to decode) first becomes
// `order_index`: the decoding of the row just before that entry starts to sound.
std::optional<int64_t> order_position_reached(const Timeline& timeline, int order_index);

// Output samples per row after set speed `parameter`: five ticks of floor(p * 10 / 5) samples.
int row_samples_for_speed(uint8_t parameter);

}  // namespace retrace::songgen
