// The DAC colours that the BIOS loads with a mode set, as 6-bit red, green, blue triples.
#pragma once

#include <array>
#include <cstdint>

namespace retrace {

using DacColours = std::array<uint8_t, 768>;

// Mode 0x13: the 16 EGA colours, 16 greys, then nine rings of 24 hues (three intensities
// times three saturations) and 8 blacks.
DacColours default_256_colour_palette();
// Text mode: the 64 colours of the EGA, red, green and blue each from a high (2/3) and a low
// (1/3) bit; the entries above 63 are black.
DacColours default_text_palette();

}  // namespace retrace
