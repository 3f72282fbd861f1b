// The true-colour canvas that the title screen is painted on before it is reduced to 256
// colours, and the look-up of a pixel of the scroller's font that its lettering is drawn from.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "greetings/asset_formats.h"
#include "tools/pcxgen/scene_math.h"

namespace retrace::greetingsgen {

constexpr int TITLE_WIDTH = static_cast<int>(greetings_format::TITLE_WIDTH);
constexpr int TITLE_HEIGHT = static_cast<int>(greetings_format::TITLE_HEIGHT);

// TITLE_WIDTH x TITLE_HEIGHT colours, components 0-255, line after line.
using Canvas = std::vector<pcxgen::Rgb>;

inline pcxgen::Rgb& at(Canvas& canvas, int x, int y) {
    return canvas[static_cast<size_t>(y) * TITLE_WIDTH + x];
}

// Whether pixel (column, row) of character c is ink; false outside the 8x8 cell. `glyphs` is
// the font's block of 256 glyphs of 8 bytes.
inline bool glyph_pixel(std::span<const uint8_t> glyphs, unsigned char c, int column, int row) {
    if (column < 0 || column > 7 || row < 0 || row > 7) return false;
    return glyphs[c * greetings_format::FONT_GLYPH_BYTES + static_cast<size_t>(row)] &
           (0x80 >> column);
}

}  // namespace retrace::greetingsgen
