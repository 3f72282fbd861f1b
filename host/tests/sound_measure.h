// Measures of recorded sound for the tests of what a listener hears.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace retrace::testing {

// Signed 16-bit samples in host byte order, as SDL and ffmpeg's s16le write them here.
inline std::vector<int16_t> samples_of(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The energy of the steps between neighbouring samples: large for a signal with sharp edges,
// small once a low-pass filter has rounded them off.
inline double edge_energy(std::span<const int16_t> samples) {
    double sum = 0;
    for (size_t n = 1; n < samples.size(); ++n) {
        const double step = samples[n] - samples[n - 1];
        sum += step * step;
    }
    return sum;
}

}  // namespace retrace::testing
