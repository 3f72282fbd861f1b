// The tall picture of the greetings part: the lighthouse scene dithered to the 16 grey levels
// that the palette effects recolour, and the "mhwanh" file that carries it.
#pragma once

#include <cstdint>
#include <vector>

#include "greetings/asset_formats.h"

namespace retrace::greetingsgen {

// TALL_WIDTH x TALL_HEIGHT levels 0 (black) to 15 (brightest), line after line.
std::vector<uint8_t> render_tall_picture();

// The "mhwanh" file: the 80-byte header, then the pixels.
std::vector<uint8_t> tall_picture_file(const std::vector<uint8_t>& pixels);

}  // namespace retrace::greetingsgen
