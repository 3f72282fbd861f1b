// The title's logo: "RETRACE" in chrome letters, the scroller font's capitals blown up with
// bevelled outlines and slanted, over a drop shadow, with glints where the chrome catches the
// light.
#pragma once

#include <cstdint>
#include <span>

#include "tools/greetingsgen/title_canvas.h"

namespace retrace::greetingsgen {

constexpr int LOGO_TOP = 14;
constexpr int LOGO_BOTTOM = LOGO_TOP + 42;  // seven glyph rows of six lines each

void paint_chrome_logo(Canvas& canvas, std::span<const uint8_t> glyphs);

}  // namespace retrace::greetingsgen
