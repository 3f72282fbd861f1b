#include "tools/greetingsgen/title_screen.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "tools/pcxgen/quantize.h"
#include "tools/pcxgen/scene_math.h"

namespace retrace::greetingsgen {
namespace {

namespace format = greetings_format;
using pcxgen::Rgb;

constexpr int WIDTH = static_cast<int>(format::TITLE_WIDTH);
constexpr int HEIGHT = static_cast<int>(format::TITLE_HEIGHT);
constexpr int SUPERSAMPLE = 4;

// The grid floor meets the sky here; the sun glow sits on it behind the panel.
constexpr double HORIZON = 96;
constexpr double CENTRE_X = WIDTH / 2.0;
constexpr uint32_t STAR_SEED = 1993;

// The logo: capitals of the 8x8 font blown up to LOGO_SCALE_X x LOGO_SCALE_Y blocks, slanted.
constexpr std::string_view LOGO = "RETRACE";
constexpr int LOGO_SCALE_X = 5, LOGO_SCALE_Y = 6, LOGO_PITCH = 40;
constexpr int LOGO_TOP = 14;
constexpr double LOGO_SLANT = 0.22;  // pixels to the right per line upwards
constexpr int LOGO_HEIGHT = 7 * LOGO_SCALE_Y;

// The menu panel.
constexpr int PANEL_LEFT = 20, PANEL_RIGHT = 299, PANEL_TOP = 90, PANEL_BOTTOM = 185;

using Canvas = std::vector<Rgb>;

Rgb& at(Canvas& canvas, int x, int y) {
    return canvas[static_cast<size_t>(y) * WIDTH + x];
}

Rgb sky(double x, double y) {
    const double t = y / HORIZON;
    Rgb colour = pcxgen::ramp({{0.0, {4, 2, 24}},
                               {0.45, {20, 8, 64}},
                               {0.75, {86, 18, 104}},
                               {0.92, {200, 56, 110}},
                               {1.0, {255, 150, 90}}},
                              t);
    const double dx = (x - CENTRE_X) / 90, dy = (y - HORIZON) / 30;
    return colour + Rgb{255, 120, 60} * (0.35 / (1 + dx * dx + dy * dy));
}

double star(int x, int y) {
    if (pcxgen::lattice(x, y, STAR_SEED) > 0.012) return 0;
    return (0.3 + 0.7 * pcxgen::lattice(x, y, STAR_SEED + 1)) *
           (1 - pcxgen::smoothstep(HORIZON * 0.5, HORIZON * 0.9, y));
}

// The floor: a purple plane ruled with glowing lines, seen from just above it.
Rgb grid(double x, double y) {
    const double depth = 24 / (y - HORIZON);  // distance along the floor
    const double across = (x - CENTRE_X) * depth / 22;
    const double along = depth * 2.2;
    const auto line = [](double v, double width) {
        const double f = v - std::floor(v);
        return 1 - pcxgen::smoothstep(0, width, std::min(f, 1 - f));
    };
    // Lines thin out into haze towards the horizon instead of shimmering.
    const double haze = pcxgen::smoothstep(0.6, 4.0, depth);
    const double lines = std::max(line(across, 0.05), line(along, 0.05 * depth)) * (1 - haze);
    const Rgb floor = pcxgen::mix({24, 4, 40}, {110, 30, 100}, haze);
    return pcxgen::mix(floor, {255, 90, 220}, lines) +
           Rgb{255, 120, 60} * (0.5 * (1 - pcxgen::smoothstep(0, 10, y - HORIZON)));
}

void paint_backdrop(Canvas& canvas) {
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const Rgb backdrop = pcxgen::supersampled(x, y, SUPERSAMPLE, [](double sx, double sy) {
                return sy < HORIZON ? sky(sx, sy) : grid(sx, sy);
            });
            at(canvas, x, y) = backdrop + Rgb{230, 230, 255} * star(x, y);
        }
    }
}

bool glyph_pixel(std::span<const uint8_t> glyphs, unsigned char c, int column, int row) {
    if (column < 0 || column > 7 || row < 0 || row > 7) return false;
    return glyphs[c * format::FONT_GLYPH_BYTES + static_cast<size_t>(row)] & (0x80 >> column);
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
    std::vector<bool> mask(format::TITLE_SIZE, false);
    const int left = (WIDTH - (static_cast<int>(LOGO.size()) * LOGO_PITCH - 5)) / 2;
    for (int y = LOGO_TOP; y < LOGO_TOP + LOGO_HEIGHT; ++y) {
        const double ly = y + 0.5 - LOGO_TOP;
        const double slant = (LOGO_HEIGHT - ly) * LOGO_SLANT;
        for (int x = 0; x < WIDTH; ++x) {
            const double lx = x + 0.5 - left - slant;
            if (lx < 0) continue;
            const auto letter = static_cast<size_t>(lx / LOGO_PITCH);
            if (letter >= LOGO.size()) continue;
            const double within = lx - static_cast<double>(letter) * LOGO_PITCH;
            const double bx = within / LOGO_SCALE_X, by = ly / LOGO_SCALE_Y;
            const int column = static_cast<int>(bx), row = static_cast<int>(by);
            mask[static_cast<size_t>(y) * WIDTH + x] =
                logo_ink(glyphs, static_cast<unsigned char>(LOGO[letter]), column, row, bx - column,
                         by - row);
        }
    }
    return mask;
}

// Chrome: a sky reflection above a bright horizon line, a warm ground below it, and bevelled
// edges lit from the top left.
void paint_logo(Canvas& canvas, std::span<const uint8_t> glyphs) {
    const std::vector<bool> mask = logo_mask(glyphs);
    const auto covered = [&](int x, int y) {
        return x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT &&
               mask[static_cast<size_t>(y) * WIDTH + x];
    };
    // Drop shadow first, so the letters cover it.
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (covered(x - 4, y - 4)) at(canvas, x, y) = at(canvas, x, y) * 0.3;
        }
    }
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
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

void put_text(Canvas& canvas, std::span<const uint8_t> glyphs, int left, int top,
              std::string_view text, Rgb colour, bool shadow = true) {
    for (size_t i = 0; i < text.size(); ++i) {
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                if (!glyph_pixel(glyphs, static_cast<unsigned char>(text[i]), column, row)) {
                    continue;
                }
                const int x = left + static_cast<int>(i) * 8 + column, y = top + row;
                if (shadow) at(canvas, x + 1, y + 1) = {6, 2, 16};
                // A little vertical shading in each letter, brighter on top.
                at(canvas, x, y) = colour * (1.08 - 0.05 * row);
            }
        }
    }
}

void put_centred(Canvas& canvas, std::span<const uint8_t> glyphs, int top, std::string_view text,
                 Rgb colour) {
    put_text(canvas, glyphs, (WIDTH - static_cast<int>(text.size()) * 8) / 2, top, text, colour);
}

// A darkened glass panel with a raised steel frame, two pixels wide.
void paint_panel(Canvas& canvas) {
    for (int y = PANEL_TOP; y <= PANEL_BOTTOM; ++y) {
        for (int x = PANEL_LEFT; x <= PANEL_RIGHT; ++x) {
            const int inset =
                std::min({x - PANEL_LEFT, PANEL_RIGHT - x, y - PANEL_TOP, PANEL_BOTTOM - y});
            Rgb& pixel = at(canvas, x, y);
            if (inset >= 4) {
                pixel = pcxgen::mix(pixel, {4, 6, 30}, 0.72);
                continue;
            }
            const bool upper_left = x - PANEL_LEFT == inset || y - PANEL_TOP == inset;
            const double shade = inset == 0 || inset == 3 ? 0.35 : 1.0;
            pixel = (upper_left ? Rgb{200, 210, 240} : Rgb{70, 80, 120}) * shade;
        }
    }
}

// A key cap with the choice's digit on it.
void paint_key(Canvas& canvas, std::span<const uint8_t> glyphs, int left, int top, char digit) {
    for (int y = top - 2; y <= top + 9; ++y) {
        for (int x = left - 3; x <= left + 9; ++x) {
            const bool rim = y == top - 2 || x == left - 3;
            const bool low = y == top + 9 || x == left + 9;
            at(canvas, x, y) = rim   ? Rgb{255, 240, 170}
                               : low ? Rgb{120, 70, 20}
                                     : Rgb{230, 170, 40};
        }
    }
    put_text(canvas, glyphs, left, top, std::string_view(&digit, 1), {40, 16, 4}, false);
}

void paint_menu(Canvas& canvas, std::span<const uint8_t> glyphs) {
    paint_panel(canvas);
    const Rgb heading{255, 230, 120}, choice{235, 240, 255}, detail{140, 190, 255};
    put_centred(canvas, glyphs, PANEL_TOP + 10, "WHAT KIND OF MONITOR", heading);
    put_centred(canvas, glyphs, PANEL_TOP + 20, "DO YOU HAVE?", heading);
    struct Choice {
        char key;
        std::string_view name, mode;
    };
    constexpr Choice CHOICES[] = {{'1', "MULTISYNC", "360 x 570"},
                                  {'2', "ANY VGA (FULLY COMPATIBLE)", "360 x 480 ONLY"},
                                  {'3', "SKIP THIS PART", ""}};
    int top = PANEL_TOP + 38;
    for (const Choice& c : CHOICES) {
        paint_key(canvas, glyphs, PANEL_LEFT + 16, top, c.key);
        put_text(canvas, glyphs, PANEL_LEFT + 36, top, c.name, choice);
        if (!c.mode.empty()) put_text(canvas, glyphs, PANEL_LEFT + 36, top + 9, c.mode, detail);
        top += 20;
    }
}

}  // namespace

TitleScreen render_title_screen(std::span<const uint8_t> font_glyphs) {
    Canvas canvas(format::TITLE_SIZE);
    paint_backdrop(canvas);
    paint_logo(canvas, font_glyphs);
    paint_glint(canvas, 34, LOGO_TOP + 8, 6);
    paint_glint(canvas, 283, LOGO_TOP + 2, 8);
    put_centred(canvas, font_glyphs, LOGO_TOP + LOGO_HEIGHT + 10, "- PART ONE -", {255, 200, 110});
    paint_menu(canvas, font_glyphs);

    const pcx::Picture picture = pcxgen::quantize(canvas);
    TitleScreen title;
    std::copy(picture.pixels.begin(), picture.pixels.end(), title.pixels.begin());
    // 8-bit to the DAC's 6 bits, scaled so the brightest component is exactly the DAC's top.
    const int brightest = *std::max_element(picture.palette.begin(), picture.palette.end());
    for (size_t i = 0; i < title.palette.size(); ++i) {
        title.palette[i] = static_cast<uint8_t>(
            (picture.palette[i] * format::MAX_DAC_VALUE + brightest / 2) / brightest);
    }
    // The quantiser puts the darkest colour first; entry 0 also colours the screen's border, so
    // it is made true black.
    std::fill_n(title.palette.begin(), 3, 0);
    return title;
}

}  // namespace retrace::greetingsgen
