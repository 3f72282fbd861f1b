#include "tools/endgen/bitmap_text.h"

#include <cstdint>
#include <vector>

#include "embedded/font8x16.h"

namespace retrace::endgen {
namespace {

constexpr int GLYPH_WIDTH = 8, GLYPH_ROWS = 16;
// Capitals stand on rows 3-12 of a glyph; the ramp spans them.
constexpr int CAP_TOP = 3, BASELINE = 13;

bool ink(char character, int column, int row) {
    const uint8_t bits =
        embedded::font8x16()[size_t(uint8_t(character)) * GLYPH_ROWS + size_t(row)];
    return (bits >> (7 - column)) & 1;
}

}  // namespace

void draw_text_centred(EndCanvas& canvas, std::string_view text, int top, const TextStyle& style) {
    const int s = style.scale;
    const int width = static_cast<int>(text.size()) * GLYPH_WIDTH * s;
    const int height = GLYPH_ROWS * s;
    const int left = (WIDTH - width) / 2;
    // Which pixels of the text's box carry ink.
    std::vector<bool> mask(size_t(width) * height);
    for (size_t i = 0; i < text.size(); ++i) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < GLYPH_WIDTH * s; ++x) {
                mask[size_t(y) * width + i * GLYPH_WIDTH * s + x] = ink(text[i], x / s, y / s);
            }
        }
    }
    const auto inked = [&](int x, int y) {
        return x >= 0 && x < width && y >= 0 && y < height && mask[size_t(y) * width + x];
    };
    const auto near_ink = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (inked(x + dx, y + dy)) return true;
            }
        }
        return false;
    };
    const int shadow = s + 1;
    for (int y = -2; y < height + shadow + 2; ++y) {
        for (int x = -2; x < width + shadow + 2; ++x) {
            if (!canvas.contains(left + x, top + y)) continue;
            Rgb& pixel = canvas.at(left + x, top + y);
            if (inked(x, y)) {
                const double t = (y - CAP_TOP * s) / double((BASELINE - CAP_TOP) * s);
                pixel = pcxgen::ramp({{0, style.top}, {0.5, style.middle}, {1, style.bottom}}, t);
            } else if (near_ink(x, y)) {
                pixel = {6, 3, 16};
            } else if (near_ink(x - shadow, y - shadow)) {
                pixel = {0, 0, 6};
            }
        }
    }
}

}  // namespace retrace::endgen
