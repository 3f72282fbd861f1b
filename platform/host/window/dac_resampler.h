// Turns the bytes that reach a sound DAC into signed 16-bit samples at an audio device's rate.
// The DAC holds each byte's level from its virtual time until the next byte, as the real
// resistor ladder does: a silent stretch keeps the last level rather than dropping to zero.
// Each output sample is the mean level over its own interval of virtual time, which keeps the
// steps of a low-rate stream from aliasing harshly and never drifts from virtual time.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock.h"

namespace retrace {

class DacResampler {
  public:
    explicit DacResampler(uint32_t output_rate, Tick start = 0);

    // The DAC changes to `value` at `when` (not before the last change). Samples that complete
    // on the way are appended to `out`.
    void set_level(Tick when, uint8_t value, std::vector<int16_t>& out);
    // Appends the samples that complete up to `when`.
    void render_until(Tick when, std::vector<int16_t>& out);

    // Output samples per virtual second are output_rate * factor: a factor slightly off 1 lets
    // a player track an audio device whose clock differs a little from the host's.
    void set_rate_factor(double factor);
    int16_t current_level() const { return level_; }

  private:
    void start_segment(double origin);

    double ticks_per_sample_;
    double nominal_ticks_per_sample_;
    // Sample boundaries are origin + n * ticks_per_sample_ since the last change of rate, so
    // that rounding never accumulates over a long run.
    double segment_origin_ = 0;
    uint64_t segment_samples_ = 0;
    double position_;      // virtual time reached, in ticks
    double sample_start_;  // where the sample being summed began
    double sample_end_;    // where it ends
    double sum_ = 0;       // level * ticks summed since sample_start_
    int16_t level_ = 0;
};

}  // namespace retrace
