// Writes a Frame as an 8-bit RGB PNG.
#pragma once

#include <string>

#include "platform/vga/vga.h"

namespace retrace {

// Throws std::runtime_error when the file cannot be written.
void write_png(const std::string& path, const Frame& frame);

}  // namespace retrace
