// Text in the project's 8x16 font, drawn at twice or once its size with a colour ramp down
// each line, a dark rim and a drop shadow, as the credits of a demo of the period were.
#pragma once

#include <initializer_list>
#include <string_view>

#include "tools/endgen/end_canvas.h"

namespace retrace::endgen {

struct TextStyle {
    int scale;                // 1 or 2 pixels per font pixel
    Rgb top, middle, bottom;  // the ramp from the top of the capitals to the baseline
};

// Draws `text` centred across the canvas with its cell's top at row `top`.
void draw_text_centred(EndCanvas& canvas, std::string_view text, int top, const TextStyle& style);

}  // namespace retrace::endgen
