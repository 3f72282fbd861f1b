#include "tools/greetingsgen/title_screen.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "tools/greetingsgen/chrome_logo.h"
#include "tools/greetingsgen/title_canvas.h"
#include "tools/pcxgen/quantize.h"
#include "tools/pcxgen/scene_math.h"

namespace retrace::greetingsgen {
namespace {

namespace format = greetings_format;
using pcxgen::Rgb;

constexpr int SUPERSAMPLE = 4;

// The grid floor meets the sky here; the sun glow sits on it behind the panel.
constexpr double HORIZON = 96;
constexpr double CENTRE_X = TITLE_WIDTH / 2.0;
constexpr uint32_t STAR_SEED = 1993;

// The menu panel.
constexpr int PANEL_LEFT = 20, PANEL_RIGHT = 299, PANEL_TOP = 90, PANEL_BOTTOM = 185;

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
    for (int y = 0; y < TITLE_HEIGHT; ++y) {
        for (int x = 0; x < TITLE_WIDTH; ++x) {
            const Rgb backdrop = pcxgen::supersampled(x, y, SUPERSAMPLE, [](double sx, double sy) {
                return sy < HORIZON ? sky(sx, sy) : grid(sx, sy);
            });
            at(canvas, x, y) = backdrop + Rgb{230, 230, 255} * star(x, y);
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
    put_text(canvas, glyphs, (TITLE_WIDTH - static_cast<int>(text.size()) * 8) / 2, top, text,
             colour);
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
    paint_chrome_logo(canvas, font_glyphs);
    put_centred(canvas, font_glyphs, LOGO_BOTTOM + 10, "- PART ONE -", {255, 200, 110});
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
