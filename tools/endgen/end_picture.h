// The closing picture as finale carries it: the end screen reduced to a 256-colour palette of
// 6-bit components, the paper on its own entry, finale_format::PAPER_COLOUR.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "finale/asset_formats.h"
#include "platform/vga/vga.h"

namespace retrace::endgen {

struct ClosingPicture {
    std::vector<uint8_t> pixels;  // finale_format::PICTURE_SIZE palette indices
    std::array<uint8_t, finale_format::PALETTE_SIZE> palette{};
};

ClosingPicture closing_picture();

// The picture at half width, shown with the tall pixels of mode 0x13 (so 160 x 600), as
// the DAC shows its colours.
Frame preview(const ClosingPicture& picture);

}  // namespace retrace::endgen
