// Enlarges a frame to a fixed picture size with sharp pixels: every output pixel takes the
// colour of the frame pixel under its top-left corner (nearest neighbour), so a 320x200 frame
// fills 1280x960 as a 4:3 monitor shows it, with rows 4 or 5 lines tall.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vga/vga.h"

namespace retrace {

// `out` becomes width * height * 3 bytes, rows top to bottom. A frame without pixels gives black.
void scale_nearest(const Frame& frame, int width, int height, std::vector<uint8_t>& out);

}  // namespace retrace
