#include "host/window/queue_depth_control.h"

#include <algorithm>

namespace retrace {
namespace {

// The device takes samples in blocks, so single measurements jump; this averages over about a
// second of 70 Hz updates.
constexpr double SMOOTHING = 1.0 / 64;
// Trim at full strength when the smoothed depth is off by half the target.
constexpr double GAIN = QueueDepthControl::MAX_TRIM * 2;

}  // namespace

double QueueDepthControl::update(size_t queued_samples) {
    const double queued = static_cast<double>(queued_samples);
    smoothed_ = smoothed_ < 0 ? queued : smoothed_ + (queued - smoothed_) * SMOOTHING;
    const double error = (smoothed_ - target_) / target_;
    return 1.0 - std::clamp(error * GAIN, -MAX_TRIM, MAX_TRIM);
}

}  // namespace retrace
