// The large block capitals of the end screen's title, as shapes on a grid five units wide and
// seven tall, stems 1.3 units thick.
#pragma once

#include <string_view>

#include "tools/endgen/shapes.h"

namespace retrace::endgen {

constexpr double LETTER_WIDTH = 5, LETTER_HEIGHT = 7, LETTER_GAP = 1;

// `word` in capitals T, H, E, N, D and spaces, its top left corner at `origin`, each unit
// `scale` pixels, leaning right by `slant` units per unit of height.
Shape lettering(std::string_view word, double scale, double slant, Point origin);

// The width of `word` in units.
double lettering_width(std::string_view word);

}  // namespace retrace::endgen
