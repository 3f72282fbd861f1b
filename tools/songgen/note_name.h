// Note names in the song source are written at concert pitch in tracker style: "C-4" is middle C,
// "F#2" the F sharp two octaves below. Which module note sounds that pitch depends on how many
// points one period of the instrument's sample holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace retrace::songgen {

// Semitones above C-0, or nothing when the text is not a note name.
std::optional<int> parse_note_name(std::string_view text);

// The module note byte that plays `concert` (semitones above C-0) on a sample whose period of C
// is `cycle` points. Throws SongError when the note lies outside the player's five octaves.
uint8_t module_note(int concert, int cycle);

// Whether `cycle` is a period the pitch mapping supports: a power of two from 16 to 256.
bool is_supported_cycle(int cycle);

}  // namespace retrace::songgen
