#include "tools/icongen/icon_picture.h"

#include <algorithm>
#include <cmath>

#include "tools/pcxgen/scene_math.h"

namespace retrace::icongen {
namespace {

using pcxgen::Rgb;

constexpr double HORIZON = 0.64;  // where the floor meets the sky, from the top
constexpr uint32_t STAR_SEED = 486;
constexpr int STAR_CELLS = 40;  // the sky is split into cells of which a few hold a star

// The letter: glyph cells of CELL x CELL, its baseline on the floor a little below the horizon,
// slanted to the right as it rises, like the title's logo.
constexpr unsigned char LETTER = 'R';
constexpr double CELL = 0.095;
constexpr double LETTER_BOTTOM = 0.80;
constexpr double SLANT = 0.2;
constexpr double OUTLINE = 0.012;  // the dark rim around the chrome
constexpr double SHADOW = 0.03;    // the drop shadow's offset down and to the right

struct Letter {
    std::span<const uint8_t> glyphs;
    int first_column = 0, last_column = 7, first_row = 0, last_row = 7;  // the ink's box

    bool pixel(int column, int row) const {
        if (column < 0 || column > 7 || row < 0 || row > 7) return false;
        return glyphs[LETTER * 8u + static_cast<size_t>(row)] & (0x80 >> column);
    }
    double top() const { return LETTER_BOTTOM - (last_row - first_row + 1) * CELL; }
    // Whether the point (u, v) of the unit square is on the letter.
    bool ink(double u, double v) const {
        const int rows = last_row - first_row + 1, columns = last_column - first_column + 1;
        const double left = 0.5 - columns * CELL / 2 - (LETTER_BOTTOM - top()) * SLANT / 2;
        const double lu = u - left - (LETTER_BOTTOM - v) * SLANT;
        const double lv = v - top();
        if (lu < 0 || lv < 0 || lv >= rows * CELL) return false;
        return pixel(first_column + static_cast<int>(lu / CELL),
                     first_row + static_cast<int>(lv / CELL));
    }
};

Letter fit_letter(std::span<const uint8_t> glyphs) {
    Letter letter{glyphs, 7, 0, 7, 0};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            if (!letter.pixel(column, row)) continue;
            letter.first_column = std::min(letter.first_column, column);
            letter.last_column = std::max(letter.last_column, column);
            letter.first_row = std::min(letter.first_row, row);
            letter.last_row = std::max(letter.last_row, row);
        }
    }
    return letter;
}

// Deep blue overhead to a hot pink and orange glow on the horizon.
Rgb sky(double u, double v) {
    const Rgb colour = pcxgen::ramp(
        {{0.0, {6, 4, 30}}, {0.5, {30, 10, 80}}, {0.8, {120, 24, 120}}, {1.0, {255, 140, 90}}},
        v / HORIZON);
    const double du = (u - 0.5) / 0.35, dv = (v - HORIZON) / 0.12;
    return colour + Rgb{255, 110, 60} * (0.3 / (1 + du * du + dv * dv));
}

// A star is a soft dot in the middle of a chosen cell, fading out towards the horizon.
double star(double u, double v) {
    const int cu = static_cast<int>(u * STAR_CELLS), cv = static_cast<int>(v * STAR_CELLS);
    if (pcxgen::lattice(cu, cv, STAR_SEED) > 0.09) return 0;
    const double du = u * STAR_CELLS - cu - 0.5, dv = v * STAR_CELLS - cv - 0.5;
    const double glow = std::max(0.0, 1 - (du * du + dv * dv) * 16);
    return glow * (0.4 + 0.6 * pcxgen::lattice(cu, cv, STAR_SEED + 1)) *
           (1 - pcxgen::smoothstep(HORIZON * 0.5, HORIZON * 0.95, v));
}

// A purple floor ruled with magenta lines that run to a vanishing point on the horizon.
Rgb grid(double u, double v) {
    const double depth = 0.12 / (v - HORIZON);
    const double across = (u - 0.5) * depth * 5, along = depth * 3;
    const auto line = [](double t, double width) {
        const double f = t - std::floor(t);
        return 1 - pcxgen::smoothstep(0, width, std::min(f, 1 - f));
    };
    const double haze = pcxgen::smoothstep(0.8, 5.0, depth);
    const double lines = std::max(line(across, 0.06), line(along, 0.06 * depth)) * (1 - haze);
    return pcxgen::mix(pcxgen::mix({26, 4, 44}, {120, 34, 110}, haze), {255, 90, 220}, lines) +
           Rgb{255, 120, 60} * (0.5 * (1 - pcxgen::smoothstep(0, 0.05, v - HORIZON)));
}

// Chrome: a sky reflection over a bright line and a warm ground, a dark rim, and bevels lit
// from the top left.
Rgb chrome(const Letter& letter, double u, double v) {
    const auto off = [&](double du, double dv) { return !letter.ink(u + du, v + dv); };
    if (off(-OUTLINE, 0) || off(OUTLINE, 0) || off(0, -OUTLINE) || off(0, OUTLINE)) {
        return {12, 8, 30};
    }
    const double t = (v - letter.top()) / (LETTER_BOTTOM - letter.top());
    const Rgb colour = pcxgen::ramp({{0.0, {50, 80, 180}},
                                     {0.44, {200, 230, 255}},
                                     {0.5, {255, 255, 255}},
                                     {0.54, {70, 36, 24}},
                                     {0.78, {180, 110, 44}},
                                     {1.0, {255, 224, 130}}},
                                    t);
    const double bevel = 2.5 * OUTLINE;
    if (off(-bevel, 0) || off(0, -bevel)) return pcxgen::mix(colour, {255, 255, 255}, 0.5);
    if (off(bevel, 0) || off(0, bevel)) return colour * 0.55;
    return colour;
}

// A four-armed glint where the chrome catches the light.
double glint(double u, double v, double cu, double cv, double reach) {
    const double du = std::abs(u - cu) / reach, dv = std::abs(v - cv) / reach;
    const double arms = std::max(0.0, 1 - du) * std::max(0.0, 1 - dv * 12) +
                        std::max(0.0, 1 - dv) * std::max(0.0, 1 - du * 12);
    return pcxgen::clamp01(arms * arms + std::max(0.0, 1 - (du * du + dv * dv) * 30));
}

Rgb icon_colour(const Letter& letter, double u, double v) {
    Rgb colour = v < HORIZON ? sky(u, v) + Rgb{230, 230, 255} * star(u, v) : grid(u, v);
    if (letter.ink(u, v)) {
        colour = chrome(letter, u, v);
    } else if (letter.ink(u - SHADOW, v - SHADOW)) {
        colour = colour * 0.3;
    }
    const double light = glint(u, v, 0.3, letter.top() + 0.02, 0.13);
    return pcxgen::mix(colour, {255, 255, 255}, light);
}

uint8_t to_byte(double component) {
    return static_cast<uint8_t>(std::clamp(component, 0.0, 255.0) + 0.5);
}

}  // namespace

Frame render_icon(std::span<const uint8_t> glyphs, int size) {
    const Letter letter = fit_letter(glyphs);
    // Small icons take more samples a pixel, so that the thin rim still shows.
    const int samples = std::max(4, 512 / size);
    Frame frame{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 3)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgb colour = pcxgen::supersampled(x, y, samples, [&](double px, double py) {
                return icon_colour(letter, px / size, py / size);
            });
            uint8_t* pixel = &frame.rgb[(static_cast<size_t>(y) * size + x) * 3];
            pixel[0] = to_byte(colour.r);
            pixel[1] = to_byte(colour.g);
            pixel[2] = to_byte(colour.b);
        }
    }
    return frame;
}

}  // namespace retrace::icongen
