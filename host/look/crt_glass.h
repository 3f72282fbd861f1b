// The numbers of a CRT's glass that every drawing of the look shares (the CPU's, the window's
// shader and the page's WebGL shader, host/web/page/look.js, which repeats them): the beam's
// spread across the line pitch, the gain that gives back what the dark gaps between the lines
// take away, and how much the aperture grille's stripes dim the colours not their own.
#pragma once

#include <cstdint>

namespace retrace::crt_glass {

// A line's beam spreads as a bell across the line pitch: narrow when dark, wider when bright
// (standard deviation, in line pitches).
constexpr double DARK_WIDTH = 0.22, BRIGHT_WIDTH = 0.32;
// What the dark gaps take away, given back so that a flat field keeps about its brightness.
constexpr double GAIN = 1.3;
// The mask: each output column lets its own colour through whole and the others dimmed.
constexpr uint16_t MASK_OTHER = 180;  // of 256
// Brightness from red, green and blue, of 256.
constexpr int LUMA_RED = 77, LUMA_GREEN = 150, LUMA_BLUE = 29;

}  // namespace retrace::crt_glass
