// One row of one channel in the song source: a head, then comma-separated modifiers.
//
//   head      "."            nothing starts
//             "E-5"          a note (concert pitch) on the channel's current instrument
//             "kick"         an instrument's name: that instrument at its own hit note
//   modifier  "v40"          volume 0-64
//             "vs+2" "vs-3"  volume slide: up or down by 1-15 on each of the row's later ticks
//             "up6" "down6"  portamento: the period moves by 10 times the amount per tick
//             "arp37"        arpeggio: offsets of 3 and 7 semitones (two hex digits)
//             "speed96"      set speed: a row lasts 10 x 96 output samples
//             "jump4"        position jump to order entry 4
//             "break"        pattern break: row 0 of the next order entry
#pragma once

#include <string_view>
#include <vector>

#include "tools/songgen/song.h"

namespace retrace::songgen {

// `current_instrument` is the channel's instrument for note heads (1-31, 0 = none chosen yet).
Cell parse_cell(std::string_view token, const std::vector<Instrument>& instruments,
                int current_instrument);

// The instrument number of `name`, or 0 when there is none.
int find_instrument(std::string_view name, const std::vector<Instrument>& instruments);

}  // namespace retrace::songgen
