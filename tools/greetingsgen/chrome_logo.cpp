#include "tools/greetingsgen/chrome_logo.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace retrace::greetingsgen {
namespace {

using pcxgen::Rgb;

constexpr std::string_view LOGO = "RETRACE";
// Each pixel of a glyph becomes a block of LOGO_SCALE_X x LOGO_SCALE_Y. The letters stand one
// block apart, measured between their inked columns, so that a narrow letter such as the T
// leaves no wider gap than the others.
constexpr int LOGO_SCALE_X = 5, LOGO_SCALE_Y = 6, LOGO_GAP = LOGO_SCALE_X;
constexpr double LOGO_SLANT = 0.22;  // pixels to the right per line upwards
constexpr int LOGO_HEIGHT = LOGO_BOTTOM - LOGO_TOP;
static_assert(LOGO_HEIGHT == 7 * LOGO_SCALE_Y, "capitals are 7 rows high");

// A letter of the logo: where its inked columns begin and end, in pixels from the logo's
// left edge, and which glyph column is its first inked one.
struct LogoLetter {
    unsigned char character;
    int ink_left, ink_right;
    int first_column;
};

std::vector<LogoLetter> place_letters(std::span<const uint8_t> glyphs) {
    std::vector<LogoLetter> letters;
    int x = 0;
    for (const char c : LOGO) {
        const auto character = static_cast<unsigned char>(c);
        int first = 8, last = -1;
        for (int column = 0; column < 8; ++column) {
            for (int row = 0; row < 8; ++row) {
                if (!glyph_pixel(glyphs, character, column, row)) continue;
                first = std::min(first, column);
                last = std::max(last, column);
            }
        }
        const int width = (last - first + 1) * LOGO_SCALE_X;
        letters.push_back({character, x, x + width, first});
        x += width + LOGO_GAP;
    }
    return letters;
}

// Whether a point inside block (column, row) of a glyph scaled into blocks is ink: the block's
// own pixel, with outer corners cut and inner corners filled along the diagonal, so that the
// blown-up letters get bevelled rather than stepped outlines. (fx, fy) is the point's place
// inside the block, 0 to 1 from its top left.
bool logo_ink(std::span<const uint8_t> glyphs, unsigned char c, int column, int row, double fx,
              double fy) {
    const auto ink = [&](int dc, int dr) { return glyph_pixel(glyphs, c, column + dc, row + dr); };
    const int side_x = fx < 0.5 ? -1 : 1, side_y = fy < 0.5 ? -1 : 1;
    const double to_corner = (side_x < 0 ? fx : 1 - fx) + (side_y < 0 ? fy : 1 - fy);
    const bool corner_open = !ink(side_x, 0) && !ink(0, side_y);
    const bool corner_closed = ink(side_x, 0) && ink(0, side_y);
    if (ink(0, 0)) return !(corner_open && to_corner < 0.5);
    return corner_closed && to_corner < 0.5;
}

// Which logo pixels are covered, on a canvas-sized mask.
std::vector<bool> logo_mask(std::span<const uint8_t> glyphs) {
    std::vector<bool> mask(greetings_format::TITLE_SIZE, false);
    const std::vector<LogoLetter> letters = place_letters(glyphs);
    const int left = (TITLE_WIDTH - letters.back().ink_right) / 2;
    for (int y = LOGO_TOP; y < LOGO_TOP + LOGO_HEIGHT; ++y) {
        const double ly = y + 0.5 - LOGO_TOP;
        const double slant = (LOGO_HEIGHT - ly) * LOGO_SLANT;
        for (int x = 0; x < TITLE_WIDTH; ++x) {
            const double lx = x + 0.5 - left - slant;
            for (const LogoLetter& letter : letters) {
                if (lx < letter.ink_left || lx >= letter.ink_right) continue;
                const double bx = (lx - letter.ink_left) / LOGO_SCALE_X + letter.first_column;
                const double by = ly / LOGO_SCALE_Y;
                const int column = static_cast<int>(bx), row = static_cast<int>(by);
                mask[static_cast<size_t>(y) * TITLE_WIDTH + x] =
                    logo_ink(glyphs, letter.character, column, row, bx - column, by - row);
            }
        }
    }
    return mask;
}

// Chrome: a sky reflection above a bright horizon line, a warm ground below it, and bevelled
// edges lit from the top left.
void paint_logo(Canvas& canvas, std::span<const uint8_t> glyphs) {
    const std::vector<bool> mask = logo_mask(glyphs);
    const auto covered = [&](int x, int y) {
        return x >= 0 && x < TITLE_WIDTH && y >= 0 && y < TITLE_HEIGHT &&
               mask[static_cast<size_t>(y) * TITLE_WIDTH + x];
    };
    // Drop shadow first, so the letters cover it.
    for (int y = 0; y < TITLE_HEIGHT; ++y) {
        for (int x = 0; x < TITLE_WIDTH; ++x) {
            if (covered(x - 4, y - 4)) at(canvas, x, y) = at(canvas, x, y) * 0.3;
        }
    }
    for (int y = 0; y < TITLE_HEIGHT; ++y) {
        for (int x = 0; x < TITLE_WIDTH; ++x) {
            if (!covered(x, y)) continue;
            const bool edge = !covered(x - 1, y) || !covered(x + 1, y) || !covered(x, y - 1) ||
                              !covered(x, y + 1);
            if (edge) {
                at(canvas, x, y) = {12, 8, 30};
                continue;
            }
            const double t = static_cast<double>(y - LOGO_TOP) / (LOGO_HEIGHT - 1);
            Rgb colour = pcxgen::ramp({{0.0, {40, 70, 170}},
                                       {0.42, {190, 225, 255}},
                                       {0.49, {255, 255, 255}},
                                       {0.53, {60, 30, 20}},
                                       {0.75, {170, 100, 40}},
                                       {1.0, {255, 220, 120}}},
                                      t);
            // Bevel: pixels near an upper or left edge catch light, lower and right fall dark.
            int lit = 0;
            for (int d = 1; d <= 2; ++d) {
                lit += !covered(x - d, y) + !covered(x, y - d) - !covered(x + d, y) -
                       !covered(x, y + d);
            }
            if (lit > 0) colour = pcxgen::mix(colour, {255, 255, 255}, 0.55);
            if (lit < 0) colour = colour * 0.55;
            at(canvas, x, y) = colour;
        }
    }
}

// A star-shaped glint where the chrome catches the light: long arms across, short ones up and
// down, and a bright core.
void paint_glint(Canvas& canvas, int cx, int cy, int reach) {
    for (int y = cy - reach; y <= cy + reach; ++y) {
        for (int x = cx - 2 * reach; x <= cx + 2 * reach; ++x) {
            const double dx = std::abs(x - cx) / (2.0 * reach), dy = std::abs(y - cy) / reach;
            const double arms = (1 - dx) * (y == cy) + (1 - dy) * (x == cx);
            const double core = std::max(0.0, 1 - (dx * dx + dy * dy) * 9);
            const double light = pcxgen::clamp01(arms * arms + core);
            at(canvas, x, y) = pcxgen::mix(at(canvas, x, y), {255, 255, 255}, light);
        }
    }
}

}  // namespace

void paint_chrome_logo(Canvas& canvas, std::span<const uint8_t> glyphs) {
    paint_logo(canvas, glyphs);
    paint_glint(canvas, 34, LOGO_TOP + 8, 6);
    paint_glint(canvas, 283, LOGO_TOP + 2, 8);
}

}  // namespace retrace::greetingsgen
