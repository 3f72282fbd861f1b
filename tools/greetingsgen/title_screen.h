// The greetings title screen, which is the display menu itself: a chrome "RETRACE" logo over a
// starry sky, a perspective grid running to the horizon, and a framed panel asking for the
// monitor with the three numbered choices, lettered in the scroller's 8x8 font.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "greetings/asset_formats.h"

namespace retrace::greetingsgen {

struct TitleScreen {
    std::array<uint8_t, greetings_format::TITLE_SIZE> pixels{};     // palette indices
    std::array<uint8_t, greetings_format::PALETTE_SIZE> palette{};  // 6-bit components
};

// `font_glyphs` is the 256 x 8-byte glyph block of the scroller's font.
TitleScreen render_title_screen(std::span<const uint8_t> font_glyphs);

}  // namespace retrace::greetingsgen
