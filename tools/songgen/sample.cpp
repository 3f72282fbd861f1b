/*
 * Turns a floating-point wave into signed 8-bit points scaled by its peak, and converts durations
 * into point counts.
 */
#include "tools/songgen/sample.h"

#include <algorithm>
#include <cmath>

namespace retrace::songgen {

Sample quantise(const std::vector<double>& wave, std::optional<Loop> loop) {
    double peak = 0;
    for (double value : wave) peak = std::max(peak, std::fabs(value));
    // An empty or silent wave gets scale 0, so every point becomes 0 instead of dividing by a zero
    // peak.
    const double scale = peak > 0 ? 127.0 / peak : 0.0;
    Sample sample{{}, loop};
    sample.points.reserve(wave.size());
    for (double value : wave) {
        const double rounded = std::floor(value * scale + 0.5);
        sample.points.push_back(static_cast<int8_t>(std::clamp(rounded, -128.0, 127.0)));
    }
    return sample;
}

int points_for(double seconds) {
    // Rounds to nearest, with a minimum of 1: 0.01 s gives 84.47, so 84 points.
    return std::max(1, static_cast<int>(std::floor(seconds * NATURAL_RATE + 0.5)));
}

}  // namespace retrace::songgen
