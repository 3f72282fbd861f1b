// The program's icon, in the look of the greetings title: a chrome "R" from the scroller's 8x8
// font standing on the horizon of a starry sky over a glowing perspective grid. The drawing is
// made in the icon's own unit square, so every size shows the same picture.
#pragma once

#include <cstdint>
#include <span>

#include "platform/vga/vga.h"

namespace retrace::icongen {

// `glyphs` is the font's block of 256 glyphs of 8 bytes; `size` the icon's width and height.
Frame render_icon(std::span<const uint8_t> glyphs, int size);

}  // namespace retrace::icongen
