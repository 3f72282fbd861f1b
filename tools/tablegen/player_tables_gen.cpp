#include "tools/tablegen/player_tables_gen.h"

namespace retrace::tablegen {
namespace {

constexpr int OCTAVES = 5;
constexpr int SEMITONES = 12;
// Octave 0, C to B. Each further octave halves the one below, rounding down.
constexpr std::array<uint16_t, SEMITONES> OCTAVE_0_PERIODS{17080, 16012, 15184, 14236, 13664, 12808,
                                                           12008, 11388, 10676, 10248, 9608,  9108};

// floor(s * v / 256) for the sample byte read as signed: a quarter of full scale at volume 64.
void fill_volume_table(uint8_t* rows) {
    for (int v = 0; v < static_cast<int>(VOLUME_ROWS); ++v) {
        for (int x = 0; x < 256; ++x) {
            const int s = x < 128 ? x : x - 256;
            rows[v * 256 + x] = static_cast<uint8_t>((s * v) >> 8);  // rounds toward -infinity
        }
    }
}

// Octave in the high nibble, semitone in the low; semitones 12-15 and octaves 5-7 stay 0.
void fill_note_table(uint8_t* periods) {
    for (int semitone = 0; semitone < SEMITONES; ++semitone) {
        uint16_t period = OCTAVE_0_PERIODS[semitone];
        for (int octave = 0; octave < OCTAVES; ++octave, period /= 2) {
            const int note = octave << 4 | semitone;
            periods[2 * note] = static_cast<uint8_t>(period & 0xFF);
            periods[2 * note + 1] = static_cast<uint8_t>(period >> 8);
        }
    }
}

}  // namespace

std::array<uint8_t, PLAYER_TABLES_SIZE> make_player_tables() {
    std::array<uint8_t, PLAYER_TABLES_SIZE> bytes{};
    fill_volume_table(bytes.data());
    fill_note_table(bytes.data() + VOLUME_TABLE_SIZE);
    return bytes;
}

}  // namespace retrace::tablegen
