// Writes a Frame as an 8-bit RGB PNG that carries the shape of its pixels on a 4:3 monitor (a
// pHYs chunk without a unit), so that viewers show it as the monitor did; or with square pixels.
#pragma once

#include <string>

#include "platform/vga/vga.h"

namespace retrace {

// The shape of a picture's pixels: a screen's frame fills a 4:3 monitor; a picture drawn for a
// computer's display (an icon) has square ones.
enum class PixelShape { MONITOR_4_3, SQUARE };

// Throws std::runtime_error when the file cannot be written.
void write_png(const std::string& path, const Frame& frame,
               PixelShape shape = PixelShape::MONITOR_4_3);

}  // namespace retrace
