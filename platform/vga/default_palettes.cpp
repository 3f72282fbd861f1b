#include "platform/vga/default_palettes.h"

namespace retrace {
namespace {

constexpr uint8_t EGA_HIGH = 42, EGA_LOW = 21;

struct Rgb {
    uint8_t r, g, b;
};

void put(DacColours& dac, int entry, Rgb c) {
    dac[entry * 3] = c.r;
    dac[entry * 3 + 1] = c.g;
    dac[entry * 3 + 2] = c.b;
}

// An EGA colour number: bits 0-2 blue, green, red at 2/3; bits 3-5 the same at 1/3.
Rgb ega_colour(int bits) {
    const auto level = [bits](int high_bit, int low_bit) {
        return static_cast<uint8_t>((bits & high_bit ? EGA_HIGH : 0) +
                                    (bits & low_bit ? EGA_LOW : 0));
    };
    return {level(0x04, 0x20), level(0x02, 0x10), level(0x01, 0x08)};
}

// The 16 colours of the text attributes, as EGA colour numbers: brown is dark yellow with
// the low green bit, and the bright colours add the low bit to every component.
constexpr std::array<int, 16> TEXT_COLOUR_NUMBERS = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

constexpr std::array<uint8_t, 16> GREYS = {0,  5,  8,  11, 14, 17, 20, 24,
                                           28, 32, 36, 40, 45, 50, 56, 63};

// For each ring, five steps from the weakest component to the strongest; the hues run
// blue, magenta, red, yellow, green, cyan and back, moving one component four steps at a time.
constexpr std::array<std::array<uint8_t, 5>, 9> RING_STEPS = {{
    {0, 16, 31, 47, 63},
    {31, 39, 47, 55, 63},
    {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
}};

Rgb ring_colour(const std::array<uint8_t, 5>& v, int hue) {
    const uint8_t lo = v[0], hi = v[4], up = v[hue % 4], down = v[4 - hue % 4];
    switch (hue / 4) {
        case 0:
            return {up, lo, hi};
        case 1:
            return {hi, lo, down};
        case 2:
            return {hi, up, lo};
        case 3:
            return {down, hi, lo};
        case 4:
            return {lo, hi, up};
        default:
            return {lo, down, hi};
    }
}

}  // namespace

DacColours default_256_colour_palette() {
    DacColours dac{};
    for (int i = 0; i < 16; ++i) put(dac, i, ega_colour(TEXT_COLOUR_NUMBERS[i]));
    for (int i = 0; i < 16; ++i) put(dac, 16 + i, {GREYS[i], GREYS[i], GREYS[i]});
    for (int ring = 0; ring < 9; ++ring) {
        for (int hue = 0; hue < 24; ++hue) {
            put(dac, 32 + ring * 24 + hue, ring_colour(RING_STEPS[ring], hue));
        }
    }
    return dac;
}

DacColours default_text_palette() {
    DacColours dac{};
    for (int i = 0; i < 64; ++i) put(dac, i, ega_colour(i));
    return dac;
}

}  // namespace retrace
