// Reduces a true-colour picture to 256 palette colours: median cut, then a few rounds of
// k-means refinement, each pixel taking its nearest colour (no dithering, so gradients stay
// clean bands and runs stay long).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "zoomer/pcx_layout.h"
#include "tools/pcxgen/scene_math.h"

namespace retrace::pcxgen {

// A picture of any size in at most `colours` colours: one index per pixel and 8-bit RGB
// entries, darkest first.
struct IndexedColours {
    std::vector<uint8_t> pixels;
    std::vector<std::array<uint8_t, 3>> palette;
};

// `image` holds colours with components 0-255; `colours` is 1 to 256.
IndexedColours reduce_colours(std::span<const Rgb> image, size_t colours);

// `image` holds pcx::PIXELS colours, reduced to 256.
pcx::Picture quantize(std::span<const Rgb> image);

}  // namespace retrace::pcxgen
