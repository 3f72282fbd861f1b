// A synthesised instrument sample as the module stores it: signed 8-bit points and an optional
// loop. Waves are synthesised in floating point at the rate a sample plays at C in octave 2, then
// scaled to the full 8-bit range and rounded once.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace retrace::songgen {

// Sample points per second when a sample plays at C in octave 2 (note 0x20).
constexpr double NATURAL_RATE = 8447.0;
constexpr int MAX_SAMPLE_LENGTH = 65535;
// Points kept after a loop's end that repeat its start: the player plays up to one step (at most
// 8 points) past the end before it wraps.
constexpr int LOOP_GUARD = 16;

struct Loop {
    int start = 0;
    int end = 0;  // one past the last looped point
};

struct Sample {
    std::vector<int8_t> points;
    std::optional<Loop> loop;
};

// Scales the wave so that its largest magnitude becomes 127 and rounds every point to nearest.
Sample quantise(const std::vector<double>& wave, std::optional<Loop> loop);

// Number of points in `seconds` at the natural rate, at least 1.
int points_for(double seconds);

}  // namespace retrace::songgen
