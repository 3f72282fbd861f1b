#include "tools/songgen/note_name.h"

#include <bit>
#include <string>

#include "tools/songgen/song_error.h"

namespace retrace::songgen {

namespace {

constexpr std::string_view LETTERS = "C D EF G A B";  // semitone of each letter from C
constexpr std::string_view NAMES[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                        "F#", "G-", "G#", "A-", "A#", "B-"};

// A cycle of 32 points played at C in octave 2 (8447 points per second) sounds 264 Hz, middle C
// (octave 4): module octaves lie two below concert octaves, one fewer for each doubling.
int octave_shift(int cycle) {
    return 7 - std::countr_zero(static_cast<unsigned>(cycle));
}

}  // namespace

std::optional<int> parse_note_name(std::string_view text) {
    if (text.size() != 3 || text[0] == ' ') return std::nullopt;
    const size_t letter = LETTERS.find(text[0]);
    if (letter == std::string_view::npos) return std::nullopt;
    if (text[1] != '-' && text[1] != '#') return std::nullopt;
    if (text[2] < '0' || text[2] > '9') return std::nullopt;
    const bool sharp = text[1] == '#';
    if (sharp && (text[0] == 'E' || text[0] == 'B')) return std::nullopt;
    return (text[2] - '0') * 12 + static_cast<int>(letter) + (sharp ? 1 : 0);
}

uint8_t module_note(int concert, int cycle) {
    const int octave = concert / 12 - octave_shift(cycle);
    if (octave < 0 || octave > 4) {
        throw SongError("note " + std::string(NAMES[concert % 12]) + std::to_string(concert / 12) +
                        " lies outside the five octaves this instrument can play");
    }
    return static_cast<uint8_t>(octave << 4 | concert % 12);
}

bool is_supported_cycle(int cycle) {
    return cycle >= 16 && cycle <= 256 && std::has_single_bit(static_cast<unsigned>(cycle));
}

}  // namespace retrace::songgen
