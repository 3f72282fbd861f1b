// The title lettering: "THE" over a large "END" in bevelled chrome, a mirror of sky above a
// dark horizon and warm ground below, outlined and casting a shadow on the paper.
#pragma once

#include "tools/endgen/end_canvas.h"

namespace retrace::endgen {

// Draws the lettering between rows `top` and `top` + 150.
void draw_title_logo(EndCanvas& canvas, int top);

}  // namespace retrace::endgen
