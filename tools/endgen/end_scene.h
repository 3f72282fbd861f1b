// The closing picture of the demo, top to bottom: stars on the night-blue paper, the chrome
// "THE END", a city of towers under a ringed planet, the credits of the crew, a row of
// crystal spires and the release line. Towers, windows and spires give the roll-up's
// slanted reflection strong vertical detail to shear.
#pragma once

#include "tools/endgen/end_canvas.h"

namespace retrace::endgen {

EndCanvas render_end_screen();

}  // namespace retrace::endgen
