// Brings a frame to another picture size as a monitor's glass would show it. Along an axis that
// grows, pixels stay sharp: every output pixel takes the colour of the frame pixel under its
// top-left corner (nearest neighbour), so a 320x200 frame fills 1280x960 with rows 4 or 5
// lines tall. Along an axis that shrinks, every output pixel is the average of the frame pixels
// it covers, weighted by how much of each it covers (a box filter): no column or row is dropped,
// so the thin strokes of the 9-pixel text characters stay readable in fewer than 720 columns.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vga/vga.h"

namespace retrace {

// `out` becomes width * height * 3 bytes, rows top to bottom. A frame without pixels gives black.
void scale_frame(const Frame& frame, int width, int height, std::vector<uint8_t>& out);

}  // namespace retrace
