// Writes a Frame as an 8-bit RGB PNG that carries the shape of its pixels on a 4:3 monitor (a
// pHYs chunk without a unit), so that viewers show it as the monitor did.
#pragma once

#include <string>

#include "platform/vga/vga.h"

namespace retrace {

// How the picture's pixels are shaped: those of a frame fill a 4:3 monitor; a picture made on
// the host (a frame beside the inspector's panel) has square pixels.
enum class PixelShape { MONITOR, SQUARE };

// Throws std::runtime_error when the file cannot be written.
void write_png(const std::string& path, const Frame& frame, PixelShape shape = PixelShape::MONITOR);

}  // namespace retrace
