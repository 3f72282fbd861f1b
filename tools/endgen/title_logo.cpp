#include "tools/endgen/title_logo.h"

#include <cmath>

#include "tools/endgen/lettering.h"

namespace retrace::endgen {
namespace {

using pcxgen::ramp;
using pcxgen::smoothstep;

constexpr int SUPERSAMPLE = 4;
constexpr double SLANT = 0.18;
constexpr double OUTLINE = 1.6;      // pixels of dark rim around the letters
constexpr double BEVEL = 3.2;        // pixels of bevel inside the rim
constexpr double SHADOW_OFFSET = 5;  // pixels right and down

struct Line {
    Shape shape;
    double top, height;
};

// Chrome: bright sky fading to pale blue down to the horizon, a sharp dark band, then warm
// ground rising to gold; `t` runs 0 to 1 down the letter.
Rgb chrome(double t) {
    return ramp({{0.0, {250, 252, 255}},
                 {0.25, {170, 206, 250}},
                 {0.49, {70, 120, 210}},
                 {0.5, {36, 20, 40}},
                 {0.56, {110, 52, 36}},
                 {0.8, {236, 150, 64}},
                 {1.0, {255, 236, 170}}},
                t);
}

// The slope of the distance field: which way the bevel faces.
Point gradient(const Shape& shape, Point p) {
    const double e = 0.35;
    return {distance(shape, {p.x + e, p.y}) - distance(shape, {p.x - e, p.y}),
            distance(shape, {p.x, p.y + e}) - distance(shape, {p.x, p.y - e})};
}

Rgb letter_colour(const Line& line, Point p, double d) {
    Rgb colour = chrome((p.y - line.top) / line.height);
    const double depth = -d;
    if (depth < BEVEL) {
        // Light from the upper left: bevels facing it shine, the others fall into shade.
        const Point g = gradient(line.shape, p);
        const double length = std::sqrt(g.x * g.x + g.y * g.y);
        const double facing = length > 0 ? (-g.x * -0.6 + -g.y * -0.8) / length : 0;
        const double weight = 1 - smoothstep(0, BEVEL, depth);
        colour = facing > 0 ? pcxgen::mix(colour, {255, 255, 255}, 0.75 * facing * weight)
                            : pcxgen::mix(colour, {20, 12, 40}, -0.7 * facing * weight);
    }
    return colour;
}

void draw_line(EndCanvas& canvas, const Line& line) {
    const int first = static_cast<int>(line.top) - 4,
              last = static_cast<int>(line.top + line.height) + 10;
    for (int y = first; y <= last; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            Rgb sum{};
            for (int sy = 0; sy < SUPERSAMPLE; ++sy) {
                for (int sx = 0; sx < SUPERSAMPLE; ++sx) {
                    const Point p{x + (sx + 0.5) / SUPERSAMPLE, y + (sy + 0.5) / SUPERSAMPLE};
                    const double d = distance(line.shape, p);
                    if (d < 0) {
                        sum = sum + letter_colour(line, p, d);
                    } else if (d < OUTLINE) {
                        sum = sum + Rgb{4, 2, 14};
                    } else {
                        const Point s{p.x - SHADOW_OFFSET, p.y - SHADOW_OFFSET};
                        const bool in_shadow = distance(line.shape, s) < OUTLINE;
                        sum = sum + (in_shadow ? Rgb{0, 0, 4} : canvas.at(x, y));
                    }
                }
            }
            canvas.at(x, y) = sum * (1.0 / (SUPERSAMPLE * SUPERSAMPLE));
        }
    }
}

Line centred(std::string_view word, double scale, double top) {
    const double width = lettering_width(word) + SLANT * LETTER_HEIGHT;
    const double left = (WIDTH - scale * width) / 2;
    return {lettering(word, scale, SLANT, {left, top}), top, scale * LETTER_HEIGHT};
}

}  // namespace

void draw_title_logo(EndCanvas& canvas, int top) {
    draw_line(canvas, centred("THE", 5.6, top));
    draw_line(canvas, centred("END", 14, top + 50));
}

}  // namespace retrace::endgen
