#include "tools/endgen/end_scene.h"

#include <algorithm>
#include <cmath>

#include "tools/endgen/bitmap_text.h"
#include "tools/endgen/title_logo.h"

namespace retrace::endgen {
namespace {

using pcxgen::clamp01;
using pcxgen::lattice;
using pcxgen::mix;
using pcxgen::ramp;
using pcxgen::smoothstep;

constexpr double ASPECT = 1.2;  // a mode 0x13 pixel is 1.2 times as tall as wide

// Where things stand, in picture rows.
constexpr int PAPER_TOP = static_cast<int>(finale_format::PAPER_TOP_ROWS);
constexpr int LOGO_TOP = 34;
constexpr int DIVIDER_ROW = 206;
constexpr int CITY_GROUND = 470;
constexpr int CREDITS_TOP = 500;
constexpr int SPIRES_BASE = 944;
constexpr int RELEASE_ROW = 958;
constexpr int PAPER_BOTTOM = 980;

constexpr uint32_t STAR_SEED = 3, TOWER_SEED = 17, WINDOW_SEED = 29, SPIRE_SEED = 53;

void draw_stars(EndCanvas& canvas) {
    for (int y = PAPER_TOP + 4; y < PAPER_BOTTOM; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (lattice(x, y, STAR_SEED) > 0.004) continue;
            const double brightness = 0.3 + 0.7 * lattice(x, y, STAR_SEED + 1);
            canvas.at(x, y) = mix(PAPER, {200, 210, 255}, brightness);
            // The brightest twinkle with a small cross.
            if (brightness > 0.9) {
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    canvas.blend(x + dx, y + dy, {120, 140, 220}, 0.6);
                }
            }
        }
    }
}

// A copper bar: a band of horizontal colour fading out at both ends.
void draw_copper_bar(EndCanvas& canvas, int centre, Rgb colour) {
    for (int dy = -3; dy <= 3; ++dy) {
        const double shade = 1 - std::abs(dy) / 4.0;
        for (int x = 0; x < WIDTH; ++x) {
            const double fade = smoothstep(0, 90, x) * smoothstep(0, 90, WIDTH - 1 - x);
            const Rgb lit = mix(colour, {255, 255, 255}, dy == -1 ? 0.6 : 0);
            canvas.blend(x, centre + dy, lit * shade, fade);
        }
    }
}

void draw_planet(EndCanvas& canvas) {
    constexpr double CX = 236, CY = 292, RADIUS = 38;
    constexpr double RING_TILT = 0.28, RING_INNER = 50, RING_OUTER = 68;
    const auto ring_at = [&](double x, double y) {
        // The ring is flat and tilted: an ellipse band in screen space.
        const double dx = x - CX, dy = (y - CY) * ASPECT + dx * 0.18;
        const double r = std::sqrt(dx * dx + (dy / RING_TILT) * (dy / RING_TILT));
        if (r < RING_INNER || r > RING_OUTER) return 0.0;
        const double band = 0.6 + 0.4 * std::sin(r * 0.9);
        return band * (r > 60 && r < 62 ? 0.3 : 1.0);
    };
    for (int y = 240; y < 350; ++y) {
        for (int x = 150; x < WIDTH; ++x) {
            const double dx = (x - CX) / RADIUS, dy = (y - CY) * ASPECT / RADIUS;
            const double r2 = dx * dx + dy * dy;
            const bool front = (y - CY) * ASPECT + (x - CX) * 0.18 > 0;  // the ring's near half
            const double ring = ring_at(x, y);
            // A faint glow around the disc.
            if (r2 >= 1) {
                canvas.blend(x, y, {90, 60, 170}, 0.35 / (1 + 30 * (r2 - 1)));
            } else {
                // Lit from the upper left; bands of cloud along its latitude.
                const double z = std::sqrt(1 - r2);
                const double light = clamp01(-0.55 * dx - 0.45 * dy + 0.7 * z);
                const double bands = pcxgen::fbm(dy * 6, dx * 0.8, 7, 3);
                const Rgb surface =
                    ramp({{0, {120, 40, 90}}, {0.5, {230, 120, 90}}, {1, {255, 214, 150}}}, bands);
                Rgb colour = surface * (0.12 + 0.95 * light);
                if (ring > 0 && !front) colour = colour * 0.55;  // the ring's shadow on the disc
                canvas.at(x, y) = colour;
            }
            if (ring > 0 && (front || r2 >= 1)) {
                canvas.blend(x, y, mix({120, 110, 150}, {240, 220, 200}, ring), 0.85);
            }
        }
    }
}

// One tower of the city: a shaft with a setback crown, lit windows in columns, and a mast.
struct Tower {
    int left, width, top;
};

void draw_tower(EndCanvas& canvas, const Tower& t, int index) {
    const int crown = t.top + 6 + int(lattice(index, 1, TOWER_SEED) * 14);
    const int inset = t.width > 18 ? 3 : 2;
    for (int y = t.top; y < CITY_GROUND; ++y) {
        const bool in_crown = y < crown;
        const int left = in_crown ? t.left + inset : t.left;
        const int right = in_crown ? t.left + t.width - inset : t.left + t.width;
        for (int x = left; x < right; ++x) {
            if (!canvas.contains(x, y)) continue;
            const double across = double(x - left) / (right - left);
            // Facing the planet's light on the right; a bright edge, a dark left face.
            Rgb colour = ramp({{0, {18, 16, 44}}, {0.7, {40, 36, 86}}, {1, {96, 84, 160}}}, across);
            colour = colour * (0.75 + 0.25 * (1 - double(y - t.top) / (CITY_GROUND - t.top)));
            if (x == right - 1) colour = {150, 130, 210};
            const int wx = x - left - 2, wy = y - crown - 3;
            if (!in_crown && wx >= 0 && x < right - 3 && wy >= 0 && wx % 4 < 2 && wy % 6 < 4) {
                const double lit = lattice(t.left + wx / 4, wy / 6, WINDOW_SEED + uint32_t(index));
                if (lit < 0.45) {
                    colour = mix(Rgb{255, 190, 90}, Rgb{255, 240, 170}, lit / 0.45);
                } else if (lit < 0.55) {
                    colour = {110, 200, 230};
                } else {
                    colour = colour * 0.6;
                }
            }
            canvas.at(x, y) = colour;
        }
    }
    // A mast with a warning light on the taller towers.
    if (t.top < 380) {
        const int mast_x = t.left + t.width / 2;
        const int mast_top = t.top - 10 - int(lattice(index, 2, TOWER_SEED) * 18);
        for (int y = mast_top; y < t.top + 6; ++y) canvas.blend(mast_x, y, {130, 120, 180}, 1);
        canvas.at(mast_x, mast_top) = {255, 60, 50};
        canvas.blend(mast_x - 1, mast_top, {255, 40, 40}, 0.5);
        canvas.blend(mast_x + 1, mast_top, {255, 40, 40}, 0.5);
        canvas.blend(mast_x, mast_top - 1, {255, 40, 40}, 0.4);
    }
}

void draw_city(EndCanvas& canvas) {
    // The horizon glows behind the towers.
    for (int y = CITY_GROUND - 70; y < CITY_GROUND; ++y) {
        const double t = double(y - (CITY_GROUND - 70)) / 70;
        for (int x = 0; x < WIDTH; ++x) canvas.blend(x, y, {170, 40, 120}, 0.75 * t * t);
    }
    // Far towers first, then the near ones over them.
    for (int layer = 0; layer < 2; ++layer) {
        int x = -6 + layer * 9;
        for (int i = 0; x < WIDTH; ++i) {
            const int index = layer * 100 + i;
            const int width = 14 + int(lattice(index, 0, TOWER_SEED) * 20);
            const double height = lattice(index, 3, TOWER_SEED);
            const int top = layer == 0 ? 352 + int(height * 40) : 300 + int(height * 110);
            if (layer == 0) {
                // Far towers: flat silhouettes with a few lights.
                for (int y = top; y < CITY_GROUND; ++y) {
                    for (int xx = x; xx < x + width; ++xx) {
                        if (!canvas.contains(xx, y)) continue;
                        const bool light = (xx - x) % 3 == 1 && (y - top) % 4 == 2 &&
                                           lattice(xx, y, WINDOW_SEED) < 0.3;
                        canvas.at(xx, y) = light ? Rgb{200, 140, 110} : Rgb{34, 20, 66};
                    }
                }
            } else {
                draw_tower(canvas, {x, width, top}, index);
            }
            x += width + (layer == 0 ? 2 : 6 + int(lattice(index, 4, TOWER_SEED) * 10));
        }
    }
    // The ground line, lit by the city.
    for (int x = 0; x < WIDTH; ++x) {
        canvas.at(x, CITY_GROUND) = {255, 150, 210};
        canvas.at(x, CITY_GROUND + 1) = {150, 60, 140};
        canvas.blend(x, CITY_GROUND + 2, {80, 30, 90}, 0.8);
    }
}

// A crystal spire: three vertical facets and a pointed tip, standing on the base row.
void draw_spire(EndCanvas& canvas, int centre, int half_width, int height) {
    const int tip_height = half_width * 3;
    const int top = SPIRES_BASE - height;
    for (int y = top; y < SPIRES_BASE; ++y) {
        const double into_tip = double(y - top) / tip_height;
        const double reach = y < top + tip_height ? half_width * into_tip : half_width;
        for (int x = centre - half_width; x <= centre + half_width; ++x) {
            const double u = (x - centre) / std::max(reach, 0.5);
            if (u < -1 || u > 1) continue;
            const double glow = 1 - 0.5 * double(y - top) / height;
            Rgb colour = u < -0.33  ? Rgb{150, 250, 255}
                         : u < 0.33 ? Rgb{50, 170, 210}
                                    : Rgb{14, 60, 110};
            colour = colour * glow;
            if (std::abs(u + 0.33) < 0.1 || std::abs(u - 0.33) < 0.1) colour = colour * 1.25;
            canvas.at(x, y) = colour;
        }
    }
    // A sparkle on the tip.
    for (int d = -4; d <= 4; ++d) {
        const double a = 1 - std::abs(d) / 5.0;
        canvas.blend(centre + d, top, {230, 255, 255}, a);
        canvas.blend(centre, top + d, {230, 255, 255}, a);
    }
}

void draw_spires(EndCanvas& canvas) {
    // Tallest in the middle, falling away to the sides.
    for (int i = 0; i < 13; ++i) {
        const int centre = 12 + i * 25 + int(lattice(i, 0, SPIRE_SEED) * 6);
        const double middle = 1 - std::abs(centre - 160) / 170.0;
        const int height = 26 + int(middle * 46 + lattice(i, 1, SPIRE_SEED) * 18);
        draw_spire(canvas, centre, 6 + int(lattice(i, 2, SPIRE_SEED) * 5), height);
    }
    for (int x = 0; x < WIDTH; ++x) {
        canvas.at(x, SPIRES_BASE) = {170, 240, 255};
        canvas.at(x, SPIRES_BASE + 1) = {40, 120, 170};
        canvas.blend(x, SPIRES_BASE + 2, {20, 60, 110}, 0.7);
    }
}

const TextStyle HEADING{2, {255, 250, 200}, {250, 170, 60}, {160, 60, 30}};
const TextStyle NAME{2, {255, 255, 255}, {150, 210, 255}, {60, 90, 200}};
const TextStyle SMALL{1, {220, 220, 255}, {170, 170, 240}, {110, 110, 200}};

void draw_credits(EndCanvas& canvas) {
    int row = CREDITS_TOP;
    draw_text_centred(canvas, "a Retrace production", row, SMALL);
    row += 34;
    const std::pair<const char*, const char*> credits[] = {
        {"CODE", "Mantissa"}, {"GRAPHICS", "Pixelwick"}, {"MUSIC", "Brass Owl"}};
    for (const auto& [role, name] : credits) {
        draw_text_centred(canvas, role, row, HEADING);
        draw_copper_bar(canvas, row + 36, {60, 40, 150});
        draw_text_centred(canvas, name, row + 42, NAME);
        row += 96;
    }
    draw_text_centred(canvas, "thanks for watching", row - 12, SMALL);
}

}  // namespace

EndCanvas render_end_screen() {
    EndCanvas canvas;
    draw_stars(canvas);
    draw_title_logo(canvas, LOGO_TOP);
    draw_copper_bar(canvas, DIVIDER_ROW, {200, 60, 140});
    draw_planet(canvas);
    draw_city(canvas);
    draw_credits(canvas);
    draw_spires(canvas);
    draw_text_centred(canvas, "(c) 1993  the Retrace crew", RELEASE_ROW, SMALL);
    return canvas;
}

}  // namespace retrace::endgen
