// Text in the PC's own 8x16 font for the pictures the host draws around the machine's (the
// inspector's panel, the window's timeline): each lit pixel of each glyph goes to `plot`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "embedded/font8x16.h"

namespace retrace {

constexpr int PC_GLYPH_WIDTH = 8, PC_GLYPH_HEIGHT = 16;

// Plots `text` with its top-left corner at (x, y), one font pixel as one call plot(x, y);
// returns the x after the last character.
template <class Plot>
int plot_pc_text(int x, int y, std::string_view text, Plot&& plot) {
    const std::span<const uint8_t> font = embedded::font8x16();
    for (const char c : text) {
        const size_t glyph = static_cast<uint8_t>(c) * static_cast<size_t>(PC_GLYPH_HEIGHT);
        for (int row = 0; row < PC_GLYPH_HEIGHT && glyph + row < font.size(); ++row) {
            const uint8_t bits = font[glyph + row];
            for (int column = 0; column < PC_GLYPH_WIDTH; ++column) {
                if (bits & (0x80 >> column)) plot(x + column, y + row);
            }
        }
        x += PC_GLYPH_WIDTH;
    }
    return x;
}

}  // namespace retrace
