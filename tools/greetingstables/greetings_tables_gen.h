// Computes the tables that greetings carries from their rules: the initial working and target
// palettes, the two CRTC tables of the tweaked 360-wide modes and the sway sine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "greetings/asset_formats.h"

namespace retrace::greetingstables {

using Palette = std::array<uint8_t, greetings_format::PALETTE_SIZE>;
using CrtcTableBytes = std::array<uint8_t, greetings_format::CRTC_TABLE_SIZE>;
using SwaySine = std::array<uint8_t, greetings_format::SWAY_SINE_SIZE>;

// Entry i grey 4 * (i mod 16): the picture entries 16k black, entries 5-12 the text greys.
Palette make_working_palette();
// As the working palette, except that entry 16k is grey 4k, the picture's grey ramp.
Palette make_target_palette();
// 360x570 for multisync monitors, and 360x480 for any VGA.
CrtcTableBytes make_crtc_table_570();
CrtcTableBytes make_crtc_table_480();
// Entry i: floor(128 + 128 sin(2 pi i / 256)), limited to 1-255.
SwaySine make_sway_sine();

struct TableFile {
    std::string name;  // file name under assets/greetings/
    std::vector<uint8_t> bytes;
};
std::vector<TableFile> make_greetings_tables();

}  // namespace retrace::greetingstables
