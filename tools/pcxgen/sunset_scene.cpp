#include "tools/pcxgen/sunset_scene.h"

#include <optional>

#include "zoomer/pcx_layout.h"

namespace retrace::pcxgen {
namespace {

// Scene layout in pixels. A mode 0x13 pixel is 1.2 times as tall as it is wide, so vertical
// distances are scaled by ASPECT wherever something has to look round.
constexpr double ASPECT = 1.2;
constexpr double HORIZON = 122;
constexpr double SUN_X = 160, SUN_Y = 101, SUN_RADIUS = 32;
constexpr int SUPERSAMPLE = 3;

constexpr uint32_t CURTAIN_SEED = 11, CLOUD_SEED = 23, FAR_RIDGE_SEED = 5, NEAR_RIDGE_SEED = 9,
                   ROCK_SEED = 41, WATER_SEED = 31, STAR_SEED = 77;

double sun_distance(double x, double y) {
    const double dx = x - SUN_X, dy = (y - SUN_Y) * ASPECT;
    return std::sqrt(dx * dx + dy * dy);
}

// 1 straight below or above the sun, falling off to the sides over about `width` pixels.
double sunward(double x, double width) {
    const double d = (x - SUN_X) / width;
    return 1 / (1 + d * d);
}

double star(double x, double y) {
    const auto px = static_cast<int32_t>(std::floor(x)), py = static_cast<int32_t>(std::floor(y));
    if (py < 0 || lattice(px, py, STAR_SEED) > 0.007) return 0;
    return (0.35 + 0.65 * lattice(px, py, STAR_SEED + 1)) * (1 - smoothstep(10, 78, py));
}

Rgb sky(double x, double y) {
    const double t = y / HORIZON;
    Rgb colour = ramp({{0.0, {14, 8, 44}},
                       {0.28, {46, 20, 96}},
                       {0.52, {120, 34, 124}},
                       {0.72, {214, 62, 104}},
                       {0.88, {250, 132, 72}},
                       {1.0, {255, 206, 128}}},
                      t);
    // Curtains of blue-green light in the night part of the sky.
    const double curtain = smoothstep(0.45, 0.75, fbm(x / 40, y / 160, CURTAIN_SEED, 3)) *
                           (1 - smoothstep(0.1, 0.55, t));
    colour = mix(colour, {36, 104, 150}, 0.6 * curtain);
    // The sun's light: a round glow and a wide band along the horizon.
    const double d = sun_distance(x, y) / 60;
    colour = colour + Rgb{255, 150, 70} * (0.6 / (1 + d * d));
    colour = colour + Rgb{255, 110, 50} * (0.3 * smoothstep(0.55, 1, t) * sunward(x, 140));
    return colour + Rgb{220, 230, 255} * star(x, y);
}

bool in_sun(double x, double y) {
    if (sun_distance(x, y) > SUN_RADIUS) return false;
    // The lower half is cut by gaps that widen towards the bottom.
    const double below = y - (SUN_Y - 3);
    if (below <= 0) return true;
    const double period = 5;
    const double phase = below / period - std::floor(below / period);
    return phase >= 0.08 + 0.5 * below / (SUN_RADIUS / ASPECT + 3);
}

Rgb sun_colour(double y) {
    const double top = SUN_Y - SUN_RADIUS / ASPECT;
    return ramp({{0, {255, 252, 200}}, {0.45, {255, 200, 96}}, {1, {255, 96, 84}}},
                (y - top) / (2 * SUN_RADIUS / ASPECT));
}

double cloud_density(double x, double y) {
    const double band = smoothstep(44, 58, y) * (1 - smoothstep(104, 116, y));
    return band * smoothstep(0.5, 0.7, fbm(x / 120 + y / 40, y / 5, CLOUD_SEED, 5));
}

Rgb clouds(Rgb behind, double x, double y) {
    const double density = cloud_density(x, y);
    if (density <= 0) return behind;
    // Undersides catch the low sun: lit where the cloud thins out below.
    const double lit = clamp01((density - cloud_density(x, y + 1.5)) * 3);
    Rgb body =
        ramp({{0, {58, 24, 84}}, {0.5, {130, 40, 96}}, {1, {200, 80, 90}}}, smoothstep(44, 116, y));
    const double d = sun_distance(x, y) / 70;
    body = body + Rgb{255, 140, 80} * (0.5 / (1 + d * d)) + Rgb{255, 196, 120} * (0.7 * lit);
    return mix(behind, body, 0.9 * density);
}

double far_ridge(double x) {
    const double height = 0.2 + 0.8 * smoothstep(30, 140, std::abs(x - SUN_X));
    return HORIZON - height * (6 + 34 * fbm(x / 40, 0.5, FAR_RIDGE_SEED, 6));
}

double near_ridge(double x) {
    const double height = smoothstep(80, 160, std::abs(x - SUN_X));
    return HORIZON + 1 - height * (2 + 52 * fbm(x / 60, 3.5, NEAR_RIDGE_SEED, 6));
}

// Rim light along a ridge, strongest on the side facing the sun.
Rgb rim_light(double x, double below_ridge, Rgb light) {
    return light * ((1 - smoothstep(0, 2, below_ridge)) * sunward(x, 90));
}

Rgb far_mountain(double x, double y) {
    const Rgb haze = mix({66, 28, 92}, sky(x, HORIZON - 1), 0.3);
    Rgb colour = haze * (0.88 + 0.24 * fbm(x / 9, y / 3, ROCK_SEED, 3));
    colour = mix(colour, sky(x, HORIZON - 1), 0.35 * smoothstep(HORIZON - 10, HORIZON, y));
    return colour + rim_light(x, y - far_ridge(x), {200, 120, 80});
}

Rgb near_mountain(double x, double y) {
    const Rgb colour = Rgb{26, 12, 40} * (0.8 + 0.4 * fbm(x / 6, y / 2.5, ROCK_SEED + 7, 3));
    return colour + rim_light(x, y - near_ridge(x), {255, 120, 80});
}

// Sky, clouds and mountains; the sun disc only where it is seen directly (the water shows its
// light as glitter instead of a mirror image).
Rgb above_water(double x, double y, bool with_sun) {
    Rgb colour = with_sun && in_sun(x, y) ? sun_colour(y) : sky(x, y);
    colour = clouds(colour, x, y);
    if (y >= near_ridge(x)) return near_mountain(x, y);
    if (y >= far_ridge(x)) return far_mountain(x, y);
    return colour;
}

Rgb water(double x, double y) {
    // Waves drawn in perspective: long and flat near the viewer, crowded towards the horizon.
    const double depth = y - HORIZON;
    const double wave = fbm((x - SUN_X) / (8 + 0.8 * depth), 1500 / (depth + 4), WATER_SEED, 4);
    const double mirrored = HORIZON - depth + (wave - 0.5) * (1 + 0.12 * depth);
    Rgb colour = above_water(x, mirrored, false) * Rgb{0.62, 0.5, 0.78};
    colour = mix(colour, {12, 6, 36}, 0.1 + 0.55 * smoothstep(0, 78, depth));
    // Troughs darken; crests catch the sky, and in the sun's path they glitter.
    colour = colour * (1 - 0.35 * smoothstep(0.45, 0.3, wave));
    const double crest = smoothstep(0.52, 0.68, wave);
    const double path = sunward(x, 10 + 0.7 * depth);
    const double glow = (1 - smoothstep(0, 14, depth)) * sunward(x, 40);
    return colour + Rgb{150, 60, 110} * (0.25 * crest) + Rgb{255, 170, 90} * (0.5 * glow) +
           Rgb{255, 206, 130} * (1.3 * crest * path * path);
}

// A palm in the right foreground: a bent trunk and fronds, each a quadratic curve.
struct Curve {
    double x0, y0, cx, cy, x1, y1;  // start, control point, end
};

struct Closest {
    double distance;  // in pixel widths, vertical distances scaled by ASPECT
    double t;         // position along the curve, 0 at its start
    double x, y;      // the nearest point
};

// Whether (x, y) lies within `margin` of the box around the curve and its control point.
bool within_reach(const Curve& curve, double x, double y, double margin) {
    return x >= std::min({curve.x0, curve.cx, curve.x1}) - margin &&
           x <= std::max({curve.x0, curve.cx, curve.x1}) + margin &&
           y >= std::min({curve.y0, curve.cy, curve.y1}) - margin &&
           y <= std::max({curve.y0, curve.cy, curve.y1}) + margin;
}

Closest closest_on(const Curve& curve, double x, double y) {
    constexpr int STEPS = 24;
    const auto point = [&](double t, double& px, double& py) {
        const double u = 1 - t;
        px = u * u * curve.x0 + 2 * u * t * curve.cx + t * t * curve.x1;
        py = u * u * curve.y0 + 2 * u * t * curve.cy + t * t * curve.y1;
    };
    Closest best{1e9, 0, 0, 0};
    double ax, ay;
    point(0, ax, ay);
    for (int i = 1; i <= STEPS; ++i) {
        double bx, by;
        point(static_cast<double>(i) / STEPS, bx, by);
        const double sx = bx - ax, sy = (by - ay) * ASPECT;
        const double qx = x - ax, qy = (y - ay) * ASPECT;
        const double along = clamp01((qx * sx + qy * sy) / (sx * sx + sy * sy));
        const double dx = qx - along * sx, dy = qy - along * sy;
        const double distance = std::sqrt(dx * dx + dy * dy);
        if (distance < best.distance) {
            best = {distance, (i - 1 + along) / STEPS, ax + along * sx, ay + along * (by - ay)};
        }
        ax = bx;
        ay = by;
    }
    return best;
}

constexpr double CROWN_X = 250, CROWN_Y = 74;
constexpr Curve TRUNK{282, 204, 292, 140, CROWN_X, CROWN_Y};
// Each frond as control point and tip, relative to the crown.
constexpr double FRONDS[][4] = {{-30, -20, -66, 10}, {-22, -26, -54, -14}, {-8, -30, -30, -34},
                                {12, -30, 34, -32},  {26, -22, 58, -8},    {30, -12, 60, 22},
                                {-26, -4, -44, 34},  {14, -2, 30, 40}};
constexpr Rgb PALM{18, 7, 26};

// The palm's colour at (x, y), or nothing when the palm does not cover it.
std::optional<Rgb> palm(double x, double y) {
    const Closest trunk =
        within_reach(TRUNK, x, y, 5) ? closest_on(TRUNK, x, y) : Closest{1e9, 0, 0, 0};
    if (trunk.distance < 4.5 - 2.2 * trunk.t) {
        // Rings of old leaf bases; the edge towards the sun catches a little light.
        const double ring = trunk.t * 30 - std::floor(trunk.t * 30) < 0.25 ? 0.7 : 1;
        const double rim =
            x < trunk.x ? smoothstep(2.5 - 2.2 * trunk.t, 4.5 - 2.2 * trunk.t, trunk.distance) : 0;
        return PALM * ring + Rgb{120, 50, 40} * (0.6 * rim);
    }
    for (const auto& frond : FRONDS) {
        const Curve curve{
            CROWN_X,           CROWN_Y, CROWN_X + frond[0], CROWN_Y + frond[1], CROWN_X + frond[2],
            CROWN_Y + frond[3]};
        if (!within_reach(curve, x, y, 9)) continue;
        const Closest leaf = closest_on(curve, x, y);
        // Leaflets: a serrated blade, widest halfway and hanging lower below the midrib.
        const double saw = std::abs(leaf.t * 16 - std::floor(leaf.t * 16) - 0.5) * 2;
        const double blade = 4 * leaf.t * (1 - leaf.t) * (0.45 + 0.55 * saw);
        const double reach = y > leaf.y ? 7.5 : 4;
        if (leaf.distance < 0.8 + reach * blade) return PALM;
    }
    return std::nullopt;
}

Rgb scene(double x, double y) {
    Rgb colour = y < HORIZON ? above_water(x, y, true) : water(x, y);
    if (const std::optional<Rgb> tree = palm(x, y)) colour = *tree;
    // A slight darkening towards the left and right edges.
    const double edge = (x - SUN_X) / SUN_X;
    return colour * (1 - 0.18 * edge * edge);
}

}  // namespace

std::vector<Rgb> render_sunset() {
    std::vector<Rgb> image;
    image.reserve(pcx::PIXELS);
    for (int y = 0; y < pcx::HEIGHT; ++y) {
        for (int x = 0; x < pcx::WIDTH; ++x) {
            image.push_back(supersampled(x, y, SUPERSAMPLE, scene));
        }
    }
    return image;
}

}  // namespace retrace::pcxgen
