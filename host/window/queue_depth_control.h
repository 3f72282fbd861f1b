// Keeps an audio queue near a target depth. The producer makes samples at a nominal rate by
// virtual time, which is paced to the host's clock; the device consumes them by its own clock.
// The two drift apart by a fraction of a percent, so the producer's rate is trimmed by a small
// factor proportional to the smoothed depth error: no audible pitch change, no drift over hours.
#pragma once

#include <cstddef>

namespace retrace {

class QueueDepthControl {
  public:
    // The largest trim of the rate: 0.5 % is below what an ear hears as a change of pitch.
    static constexpr double MAX_TRIM = 0.005;

    explicit QueueDepthControl(size_t target_samples)
        : target_(static_cast<double>(target_samples)) {}

    // Measures the queue; returns the factor for the producer's rate (below 1 when the queue
    // is too deep).
    double update(size_t queued_samples);
    size_t target() const { return static_cast<size_t>(target_); }

  private:
    double target_;
    double smoothed_ = -1;  // no measurement yet
};

}  // namespace retrace
