// The picture that zoomer carries: a sunset over the sea between two mountain ranges, in the
// manner of a 1993 demo picture. Its top lines are a starry sky gradient, so the stretched
// first line washes the screen in colour; sun stripes and water ripples give the lower half
// the strong horizontal detail that the zoom squeezes together.
#pragma once

#include <vector>

#include "tools/pcxgen/scene_math.h"

namespace retrace::pcxgen {

// pcx::WIDTH x pcx::HEIGHT colours, line after line, components 0-255.
std::vector<Rgb> render_sunset();

}  // namespace retrace::pcxgen
