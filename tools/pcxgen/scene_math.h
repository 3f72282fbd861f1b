// Colour and noise arithmetic for the picture generator. Only IEEE-exact operations (+ - * /,
// sqrt, floor) are used, so the picture comes out the same byte for byte on every host.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace retrace::pcxgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator*(Rgb a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Rgb mix(Rgb a, Rgb b, double t) {
    return a * (1 - t) + b * t;
}

inline double clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}
inline double smoothstep(double edge0, double edge1, double x) {
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

struct ColourStop {
    double at;
    Rgb colour;
};

// Piecewise-linear colour ramp over stops in rising order of `at`.
inline Rgb ramp(std::initializer_list<ColourStop> stops, double t) {
    const ColourStop* previous = stops.begin();
    if (t <= previous->at) return previous->colour;
    for (const ColourStop& stop : stops) {
        if (t <= stop.at) {
            return mix(previous->colour, stop.colour,
                       (t - previous->at) / (stop.at - previous->at));
        }
        previous = &stop;
    }
    return previous->colour;
}

// A well-mixed 32-bit hash of a lattice point.
inline uint32_t hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
                 static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Uniform in [0, 1).
inline double lattice(int32_t x, int32_t y, uint32_t seed) {
    return (hash(x, y, seed) >> 8) * (1.0 / 16777216.0);
}

// Smoothly interpolated lattice values, in [0, 1).
inline double value_noise(double x, double y, uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const double tx = smoothstep(0, 1, x - fx), ty = smoothstep(0, 1, y - fy);
    const double top = lattice(ix, iy, seed) * (1 - tx) + lattice(ix + 1, iy, seed) * tx;
    const double bottom = lattice(ix, iy + 1, seed) * (1 - tx) + lattice(ix + 1, iy + 1, seed) * tx;
    return top * (1 - ty) + bottom * ty;
}

// Fractal sum of octaves, in [0, 1).
inline double fbm(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, weight = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += value_noise(x, y, seed + static_cast<uint32_t>(i)) * weight;
        total += weight;
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    return sum / total;
}

// The mean of `sample` over an n x n grid of points evenly spread over pixel (x, y), for edges
// without stair steps. `sample(sx, sy)` gives an Rgb or a double.
template <typename Sample>
auto supersampled(int x, int y, int n, Sample sample) {
    decltype(sample(0.0, 0.0)) sum{};
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) sum = sum + sample(x + (i + 0.5) / n, y + (j + 0.5) / n);
    }
    return sum * (1.0 / (n * n));
}

}  // namespace retrace::pcxgen
