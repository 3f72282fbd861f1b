// The layouts of the data that finale carries in its archive, shared by the program and the
// tools that make and pack them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace retrace::finale_format {

// The closing picture: 1000 rows of 320 palette indices, top row first, no header; its
// background is the paper colour, and its first 10 rows are paper.
constexpr size_t PICTURE_WIDTH = 320;
constexpr size_t PICTURE_ROWS = 1000;
constexpr size_t PICTURE_SIZE = PICTURE_WIDTH * PICTURE_ROWS;
constexpr uint8_t PAPER_COLOUR = 15;
constexpr size_t PAPER_TOP_ROWS = 10;
// Its palette: 256 entries of red, green, blue, each 0-63.
constexpr size_t PALETTE_SIZE = 768;

}  // namespace retrace::finale_format
