#include "tools/greetingstables/greetings_tables_gen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace retrace::greetingstables {
namespace {

constexpr size_t ENTRIES = greetings_format::PALETTE_SIZE / 3;

void set_grey(Palette& palette, size_t entry, uint8_t grey) {
    std::fill_n(palette.begin() + static_cast<ptrdiff_t>(entry * 3), 3, grey);
}

// Register index, value; registers 0x00-0x07 come before 0x11, whose bit 7 locks them again.
using CrtcPairs = std::array<std::array<uint8_t, 2>, greetings_format::CRTC_TABLE_PAIRS>;

CrtcTableBytes flatten(const CrtcPairs& pairs) {
    CrtcTableBytes bytes;
    for (size_t i = 0; i < pairs.size(); ++i) {
        bytes[2 * i] = pairs[i][0];
        bytes[2 * i + 1] = pairs[i][1];
    }
    return bytes;
}

}  // namespace

Palette make_working_palette() {
    Palette palette;
    for (size_t i = 0; i < ENTRIES; ++i) set_grey(palette, i, static_cast<uint8_t>(4 * (i % 16)));
    return palette;
}

Palette make_target_palette() {
    Palette palette = make_working_palette();
    for (size_t k = 0; k < 16; ++k) set_grey(palette, 16 * k, static_cast<uint8_t>(4 * k));
    return palette;
}

CrtcTableBytes make_crtc_table_570() {
    return flatten({{{0x00, 0x6B},
                     {0x01, 0x59},
                     {0x02, 0x5A},
                     {0x03, 0x8E},
                     {0x04, 0x5E},
                     {0x05, 0x8A},
                     {0x06, 0x50},
                     {0x07, 0x7E},
                     {0x09, 0x60},
                     {0x10, 0xFF},
                     {0x11, 0xAF},
                     {0x12, 0xFF},
                     {0x13, 0x2D},
                     {0x14, 0x00},
                     {0x15, 0xFF},
                     {0x16, 0x50},
                     {0x17, 0xE3}}});
}

CrtcTableBytes make_crtc_table_480() {
    return flatten({{{0x00, 0x6B},
                     {0x01, 0x59},
                     {0x02, 0x5A},
                     {0x03, 0x8E},
                     {0x04, 0x5E},
                     {0x05, 0x8A},
                     {0x06, 0x0D},
                     {0x07, 0x3E},
                     {0x09, 0x40},
                     {0x10, 0xEA},
                     {0x11, 0xAC},
                     {0x12, 0xDF},
                     {0x13, 0x2D},
                     {0x14, 0x00},
                     {0x15, 0xE7},
                     {0x16, 0x06},
                     {0x17, 0xE3}}});
}

SwaySine make_sway_sine() {
    SwaySine sine;
    for (size_t i = 0; i < sine.size(); ++i) {
        const double value = std::floor(
            128.0 + 128.0 * std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 256.0));
        sine[i] = static_cast<uint8_t>(std::clamp(value, 1.0, 255.0));
    }
    return sine;
}

std::vector<TableFile> make_greetings_tables() {
    const auto file = [](const char* name, const auto& table) {
        return TableFile{name, std::vector<uint8_t>(table.begin(), table.end())};
    };
    return {file("working_palette.bin", make_working_palette()),
            file("target_palette.bin", make_target_palette()),
            file("crtc_table_570.bin", make_crtc_table_570()),
            file("crtc_table_480.bin", make_crtc_table_480()),
            file("sway_sine.bin", make_sway_sine())};
}

}  // namespace retrace::greetingstables
