// Reduces a true-colour picture to 256 palette colours: median cut, then a few rounds of
// k-means refinement, each pixel taking its nearest colour (no dithering, so gradients stay
// clean bands and runs stay long).
#pragma once

#include <span>

#include "zoomer/pcx_layout.h"
#include "tools/pcxgen/scene_math.h"

namespace retrace::pcxgen {

// `image` holds pcx::PIXELS colours, components 0-255; the palette comes out darkest first.
pcx::Picture quantize(std::span<const Rgb> image);

}  // namespace retrace::pcxgen
