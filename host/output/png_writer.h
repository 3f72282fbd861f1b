// Writes a Frame as an 8-bit RGB PNG that carries the shape of its pixels on a 4:3 monitor (a
// pHYs chunk without a unit), so that viewers show it as the monitor did.
#pragma once

#include <string>

#include "platform/vga/vga.h"

namespace retrace {

// Throws std::runtime_error when the file cannot be written.
void write_png(const std::string& path, const Frame& frame);

}  // namespace retrace
