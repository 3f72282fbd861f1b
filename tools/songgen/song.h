// A song as the generator holds it between the text source and the module file: instruments,
// patterns of 64 rows by four channels, and the order in which the patterns play.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/stm_format.h"
#include "tools/songgen/recipe.h"

namespace retrace::songgen {

constexpr uint8_t HIGHEST_NOTE = 0x4B;  // B in octave 4, the top of the player's note table

struct Cell {
    uint8_t note = NO_NOTE;  // octave in bits 7-4, semitone 0-11 in bits 3-0
    uint8_t instrument = 0;  // 1-31, 0 = none
    uint8_t volume = NO_VOLUME;
    RowCommand command = RowCommand::NONE;
    uint8_t parameter = 0;

    bool operator==(const Cell&) const = default;
};

using Row = std::array<Cell, CHANNEL_COUNT>;

struct Pattern {
    std::string name;
    std::array<Row, ROWS_PER_PATTERN> rows{};
};

struct Instrument {
    std::string name;
    uint8_t default_volume = MAX_VOLUME;
    int cycle = 32;  // sample points in one period of C when the sample plays at its own rate
    uint8_t hit_note = 0x20;  // the note a bare instrument name plays in a pattern
    Recipe recipe;
};

struct Song {
    std::string title;
    std::vector<Instrument> instruments;  // instrument n is instruments[n - 1]
    std::vector<Pattern> patterns;
    std::vector<uint8_t> order;  // pattern numbers, without the end marker
};

}  // namespace retrace::songgen
