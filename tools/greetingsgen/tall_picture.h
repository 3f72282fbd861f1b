// The tall picture of the greetings part: a lighthouse on a crag under a full moon, seen from
// below, rendered in grey and dithered to the 16 levels that the palette effects recolour.
// Stars at the top, the lantern and its beams, the moon and clouds, the stone tower, the rocks
// and the sea at the bottom give every part of its height detail for the slow sway.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "greetings/asset_formats.h"

namespace retrace::greetingsgen {

// TALL_WIDTH x TALL_HEIGHT levels 0 (black) to 15 (brightest), line after line.
std::vector<uint8_t> render_tall_picture();

// The "mhwanh" file: the 80-byte header, then the pixels.
std::vector<uint8_t> tall_picture_file(const std::vector<uint8_t>& pixels);

}  // namespace retrace::greetingsgen
