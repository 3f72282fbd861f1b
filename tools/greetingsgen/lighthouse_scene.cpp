#include "tools/greetingsgen/lighthouse_scene.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "greetings/asset_formats.h"
#include "tools/pcxgen/scene_math.h"

namespace retrace::greetingsgen {
namespace {

namespace format = greetings_format;
using pcxgen::clamp01;
using pcxgen::fbm;
using pcxgen::smoothstep;

constexpr int WIDTH = static_cast<int>(format::TALL_WIDTH);
constexpr int HEIGHT = static_cast<int>(format::TALL_HEIGHT);
constexpr int SUPERSAMPLE = 3;
// In the 360-wide modes a pixel is about twice as wide as it is tall; the scene is laid out in
// units of one line height, so x is scaled by this on the way in.
constexpr double PIXEL_ASPECT = 1.9;
constexpr double SCENE_WIDTH = WIDTH * PIXEL_ASPECT;

constexpr double HORIZON = 498;
constexpr double MOON_X = 210, MOON_Y = 170, MOON_RADIUS = 62;
constexpr double TOWER_X = 430, TOWER_TOP = 150, TOWER_BASE = 520;
constexpr double LANTERN_TOP = 92, SPIRE_TIP = 52;
constexpr uint32_t STAR_SEED = 7, CLOUD_SEED = 19, CRATER_SEED = 29, ROCK_SEED = 43, WAVE_SEED = 57,
                   STONE_SEED = 61;

double moon_distance(double x, double y) {
    const double dx = x - MOON_X, dy = y - MOON_Y;
    return std::sqrt(dx * dx + dy * dy);
}

// A soft bump: 1 at 0, falling to 0 at |t| = 1.
double bell(double t) {
    return 1 - smoothstep(0, 1, std::abs(t));
}

// x modulo m, in [0, m).
double wrap(double x, double m) {
    return x - std::floor(x / m) * m;
}

// Small stars, one pixel each and thinning out downwards, and a few bright ones with flares.
double stars(double x, double y) {
    const auto px = static_cast<int32_t>(std::floor(x / PIXEL_ASPECT));
    const auto py = static_cast<int32_t>(std::floor(y));
    const double fade = 1 - smoothstep(120, 380, y);
    double light = 0;
    if (pcxgen::lattice(px, py, STAR_SEED) < 0.012) {
        light = (0.2 + 0.8 * pcxgen::lattice(px, py, STAR_SEED + 1)) * fade;
    }
    constexpr double CELL = 90;
    const auto cx = static_cast<int32_t>(std::floor(x / CELL));
    const auto cy = static_cast<int32_t>(std::floor(y / CELL));
    if (pcxgen::lattice(cx, cy, STAR_SEED + 2) < 0.3) {
        const double sx = (cx + 0.15 + 0.7 * pcxgen::lattice(cx, cy, STAR_SEED + 3)) * CELL;
        const double sy = (cy + 0.15 + 0.7 * pcxgen::lattice(cx, cy, STAR_SEED + 4)) * CELL;
        const double reach = 8 + 10 * pcxgen::lattice(cx, cy, STAR_SEED + 5);
        const double dx = std::abs(x - sx), dy = std::abs(y - sy);
        const double flare = bell(dx / reach) * bell(dy / 1.2) + bell(dy / reach) * bell(dx / 2.4);
        const double core = bell(std::sqrt(dx * dx + dy * dy) / 4);
        light += (0.8 * flare + core) * fade;
    }
    return light;
}

// The lantern's two beams, swinging out to the left and right of the tower.
double beams(double x, double y) {
    const double lx = TOWER_X, ly = (LANTERN_TOP + TOWER_TOP) / 2;
    double light = 0;
    for (const double slope : {-0.16, 0.22}) {
        const double dx = x - lx;
        const double off = std::abs(y - ly - dx * slope);
        const double spread = 4 + std::abs(dx) * 0.09;
        light += 0.3 * bell(off / (2 * spread)) * (1 - clamp01(std::abs(dx) / 520));
    }
    return light;
}

double sky(double x, double y) {
    double level = 0.01 + 0.24 * smoothstep(0, HORIZON, y) * smoothstep(0, HORIZON, y);
    const double d = moon_distance(x, y) / MOON_RADIUS;
    level += 0.35 / (1 + d * d * 0.9);  // the moon's halo
    const double gx = (x - TOWER_X) / 70, gy = (y - (LANTERN_TOP + TOWER_TOP) / 2) / 45;
    level += 0.22 / (1 + 2 * (gx * gx + gy * gy));  // the lantern's
    return level + beams(x, y) + stars(x, y);
}

// Craters on the moon: centre and radius relative to the disc.
constexpr double CRATERS[][3] = {{-0.35, -0.3, 0.16}, {0.3, 0.42, 0.12},  {0.5, -0.2, 0.09},
                                 {-0.1, 0.55, 0.08},  {-0.55, 0.25, 0.1}, {0.12, -0.05, 0.06}};

// The full moon: darker seas, a few craters with a lit and a shaded rim, a dimmer limb.
double moon(double x, double y) {
    const double dx = (x - MOON_X) / MOON_RADIUS, dy = (y - MOON_Y) / MOON_RADIUS;
    const double limb = std::sqrt(std::max(0.0, 1 - dx * dx - dy * dy));
    const double maria = smoothstep(0.45, 0.62, fbm(x / 34, y / 34, CRATER_SEED, 4));
    double light = 0.72 + 0.28 * limb - 0.25 * maria;
    for (const auto& crater : CRATERS) {
        const double cx = dx - crater[0], cy = dy - crater[1];
        const double r = std::sqrt(cx * cx + cy * cy) / crater[2];
        if (r > 1.25) continue;
        const double rim = bell((r - 1) / 0.25);
        const double towards_light = (cx - cy) / (std::abs(cx) + std::abs(cy) + 1e-9);
        light += rim * 0.12 * towards_light - (r < 1 ? 0.08 : 0);
    }
    return light;
}

double cloud_density(double x, double y) {
    const double bands = smoothstep(200, 230, y) * (1 - smoothstep(300, 330, y)) +
                         smoothstep(380, 400, y) * (1 - smoothstep(430, 460, y));
    return bands * smoothstep(0.48, 0.68, fbm(x / 150 + y / 60, y / 14, CLOUD_SEED, 5));
}

double clouds(double behind, double x, double y) {
    const double density = cloud_density(x, y);
    if (density <= 0) return behind;
    const double lit = clamp01((density - cloud_density(x, y - 2)) * 2.5);
    const double d = moon_distance(x, y) / 160;
    const double body = 0.12 + 0.25 / (1 + d * d) + 0.5 * lit / (1 + d * d * 0.5);
    return behind * (1 - 0.85 * density) + body * 0.85 * density;
}

// Half the tower's width on line y: it narrows upwards, as seen from its foot.
double tower_radius(double y) {
    return 46 + (y - TOWER_TOP) * 0.075;
}

// Light on a cylinder at `across` (-1 left edge, 1 right edge), lit by the moon from the left.
double cylinder_light(double across) {
    const double facing = std::sqrt(std::max(0.0, 1 - across * across));
    return clamp01(-0.75 * across + 0.45 * facing);
}

// Stone courses and staggered joints, windows, a gallery under the lantern.
double tower(double x, double y) {
    const double r = tower_radius(y);
    const double across = (x - TOWER_X) / r;
    double light = 0.02 + 0.66 * cylinder_light(across);
    // The angle round the tower (arcsine by its series, close enough for the joints).
    const double a2 = across * across;
    const double angle = across * (1 + a2 / 6 + a2 * a2 * 0.075);
    const double course = (y - TOWER_TOP) / 13;
    const double row = std::floor(course);
    const double joint = angle * 3.2 + (static_cast<int>(row) % 2) * 0.5;
    const bool mortar = course - row < 0.12 || joint - std::floor(joint) < 0.05;
    const double grain = fbm(x / 5, y / 3, STONE_SEED, 3);
    light *= (mortar ? 0.55 : 0.85 + 0.3 * grain) *
             (0.85 + 0.15 * pcxgen::lattice(static_cast<int>(row),
                                            static_cast<int>(std::floor(joint)), STONE_SEED));
    // Three arched windows up the front, lit from inside.
    for (const double wy : {240.0, 330.0, 420.0}) {
        const double wx = TOWER_X - 6 + (wy - 240) * 0.05;
        const double ux = (x - wx) / 9, uy = (y - wy) / 26;
        if ((std::abs(ux) < 1 && uy > 0 && uy < 1) || ux * ux + uy * uy * 7 < 1) {
            return 0.55 + 0.35 * (1 - std::abs(ux)) + 0.05 * (y - wy) / 26;
        }
        if (std::abs(ux) < 1.35 && uy > -0.45 && uy < 1.15) return light * 0.35;  // reveal
    }
    // Darkening to the foot, where the crag shades it.
    return light * (1 - 0.35 * smoothstep(440, 520, y));
}

// The gallery: a wider ring with railings, under the lantern room and its cap.
double lantern(double x, double y, bool& hit) {
    hit = true;
    const double dx = x - TOWER_X;
    if (y >= TOWER_TOP - 8 && y < TOWER_TOP + 6 && std::abs(dx) < 62) {
        const double across = dx / 62;
        return (y < TOWER_TOP - 5 ? 0.9 : 0.35) * (0.15 + 0.85 * cylinder_light(across));
    }
    if (y >= TOWER_TOP - 26 && y < TOWER_TOP - 8 && std::abs(dx) < 58) {
        const double rail = std::abs(wrap(dx, 9) - 4.5);
        if (y < TOWER_TOP - 24 || rail < 1) return 0.2 + 0.5 * cylinder_light(dx / 58);
    }
    if (y >= LANTERN_TOP && y < TOWER_TOP - 8 && std::abs(dx) < 34) {
        const double bar = std::abs(wrap(dx, 14) - 7);
        if (bar < 1.3) return 0.15;
        const double glow = 1 - std::abs(dx) / 34 * 0.3;
        return clamp01(0.85 + 0.15 * glow);
    }
    if (y >= SPIRE_TIP && y < LANTERN_TOP) {
        const double t = (y - SPIRE_TIP) / (LANTERN_TOP - SPIRE_TIP);
        const double half = 4 + 40 * t * t;
        if (std::abs(dx) < half) return 0.08 + 0.6 * cylinder_light(dx / half) * (0.6 + 0.4 * t);
    }
    hit = false;
    return 0;
}

// The crag rises steeply out of the sea left of the tower and runs on to the right edge.
double crag_top(double x) {
    const double rise = smoothstep(TOWER_X - 260, TOWER_X - 70, x);
    const double fall = 0.35 * smoothstep(TOWER_X + 80, SCENE_WIDTH, x);
    const double height = rise * (1 - fall);
    return HEIGHT + 20 - height * (HEIGHT + 20 - (HORIZON - 48)) -
           height * 26 * fbm(x / 30, 0.3, ROCK_SEED, 5);
}

// The rock's relief: broad ridged slabs with finer grit on them.
double rock_height(double x, double y) {
    const double slabs = 1 - std::abs(2 * fbm(x / 70, y / 30, ROCK_SEED + 3, 4) - 1);
    return 0.7 * slabs * slabs + 0.3 * fbm(x / 12, y / 8, ROCK_SEED + 4, 3);
}

// Rock faces shaded from their relief, lit from the upper left, with a rim along the top.
double crag(double x, double y) {
    const double top = crag_top(x);
    const double gx = rock_height(x + 1.5, y) - rock_height(x - 1.5, y);
    const double gy = rock_height(x, y + 1.5) - rock_height(x, y - 1.5);
    const double facing = clamp01(0.3 - 7 * (gx + 0.6 * gy));
    double light = 0.05 + 0.1 * rock_height(x, y) + 0.5 * facing;
    light += 0.4 * (1 - smoothstep(0, 3, y - top)) * clamp01(0.5 + facing);
    return light * (1 - 0.6 * smoothstep(top + 10, top + 110, y));
}

// A sailing ship far out on the horizon, under the moon: a dark hull and masts, and sails
// whose left sides catch the moonlight.
constexpr double SHIP_X = 120;

std::optional<double> ship(double x, double y) {
    const double dx = (x - SHIP_X) / 1.7, above = (HORIZON - y) / 1.25;
    if (above < -1 || above > 58 || dx < -52 || dx > 40) return std::nullopt;
    // The jib, from the bowsprit to the top of the fore mast.
    if (dx < -16 && dx > -48 && above > 8 && above < 38 && above < 8 + (dx + 48) * 0.94) {
        return 0.3;
    }
    if (above < 7 && std::abs(dx) < 34 - 4 * (7 - above) / 7 * 2 &&
        above > -1 + std::abs(dx) / 40) {
        return 0.04;  // hull
    }
    constexpr double MASTS[][2] = {{-16, 40}, {2, 52}, {19, 44}};  // position, height
    for (const auto& mast : MASTS) {
        const double mx = dx - mast[0];
        if (std::abs(mx) < 0.8 && above < mast[1]) return 0.05;
        // Three sails a mast, each narrower than the one below, bellied by the wind.
        for (int sail = 0; sail < 3; ++sail) {
            const double bottom = 9 + sail * (mast[1] - 12) / 3.0;
            const double top = bottom + (mast[1] - 12) / 3.0 - 2;
            const double half = 10 - 2.5 * sail;
            const double belly = 1.5 * (1 - (mx / half) * (mx / half));
            if (above >= bottom - belly && above < top - belly && std::abs(mx) < half) {
                const double across = mx / half;
                return 0.18 + 0.32 * clamp01(0.5 - across * 0.6);
            }
        }
    }
    return std::nullopt;
}

// Gulls circling near the moon: dark wings in an open M.
constexpr double GULLS[][3] = {{318, 262, 9}, {352, 240, 11}, {292, 286, 7}, {548, 330, 8}};

bool gull(double x, double y) {
    for (const auto& g : GULLS) {
        const double u = std::abs(x - g[0]) / g[2];
        if (u > 1) continue;
        const double wing = g[1] - 0.9 * g[2] * (u - u * u) + 0.3 * g[2] * u * u;
        if (std::abs(y - wing) < 1.4 * (1 - 0.6 * u)) return true;
    }
    return false;
}

// A far headland on the horizon, left of the tower, its ridge catching the moon.
double headland_top(double x) {
    const double extent = 1 - smoothstep(260, 420, x);
    return HORIZON + 1 - extent * (6 + 30 * fbm(x / 55, 7.5, ROCK_SEED + 9, 5));
}

double headland(double x, double y) {
    const double haze = 0.1 + 0.05 * fbm(x / 9, y / 4, ROCK_SEED + 11, 2);
    return haze + 0.22 * (1 - smoothstep(0, 2.5, y - headland_top(x)));
}

// Waves in perspective under the moon's path of glitter, and surf where they meet the crag.
double sea(double x, double y) {
    const double depth = y - HORIZON;
    const double wave = fbm(x / (10 + depth * 1.2), 900 / (depth + 6), WAVE_SEED, 4);
    const double path = bell((x - MOON_X) / (40 + depth * 2.2));
    const double crest = smoothstep(0.5, 0.7, wave);
    const double shore = crag_top(x + 36) - y;  // negative near the rocks
    const double surf = smoothstep(5, -15, shore) * smoothstep(0.35, 0.6, wave);
    return 0.08 + 0.1 * (1 - smoothstep(0, 60, depth)) + 0.1 * crest + 0.75 * path * crest +
           0.5 * surf;
}

double scene(double x, double y) {
    bool on_lantern = false;
    const double lantern_light = lantern(x, y, on_lantern);
    if (on_lantern) return lantern_light;
    if (y >= TOWER_TOP && y < TOWER_BASE && std::abs(x - TOWER_X) < tower_radius(y)) {
        if (y < crag_top(x)) return tower(x, y);
    }
    if (y >= crag_top(x)) return crag(x, y);
    if (y >= HORIZON) return sea(x, y);
    if (const std::optional<double> hull_or_sail = ship(x, y)) return *hull_or_sail;
    if (y >= headland_top(x)) return headland(x, y);
    if (gull(x, y)) return 0.03;
    const double background = moon_distance(x, y) < MOON_RADIUS ? moon(x, y) : sky(x, y);
    return clouds(background, x, y);
}

// Lifts the dark tones (brightness to the power 3/4), which the monitor would otherwise sink
// into black: the scene is a night one, and the recolouring ramps need its middle levels.
double tone(double brightness) {
    const double root = std::sqrt(brightness);
    return root * std::sqrt(root);
}

}  // namespace

std::vector<double> render_lighthouse() {
    std::vector<double> grey;
    grey.reserve(format::TALL_PIXELS);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const double brightness = pcxgen::supersampled(
                x, y, SUPERSAMPLE,
                [](double sx, double sy) { return scene(sx * PIXEL_ASPECT, sy); });
            grey.push_back(tone(clamp01(brightness)));
        }
    }
    return grey;
}

}  // namespace retrace::greetingsgen
