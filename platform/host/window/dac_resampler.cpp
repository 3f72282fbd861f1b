#include "platform/host/window/dac_resampler.h"

#include <algorithm>
#include <cmath>

namespace retrace {

DacResampler::DacResampler(uint32_t output_rate, Tick start)
    : ticks_per_sample_(static_cast<double>(MASTER_HZ) / output_rate),
      nominal_ticks_per_sample_(ticks_per_sample_),
      position_(static_cast<double>(start)),
      sample_start_(position_) {
    start_segment(position_);
}

void DacResampler::start_segment(double origin) {
    segment_origin_ = origin;
    segment_samples_ = 0;
    sample_end_ = origin + ticks_per_sample_;
}

void DacResampler::set_rate_factor(double factor) {
    ticks_per_sample_ = nominal_ticks_per_sample_ / factor;
    start_segment(sample_start_);
}

void DacResampler::render_until(Tick when, std::vector<int16_t>& out) {
    const double target = static_cast<double>(when);
    if (target <= position_) return;
    while (sample_end_ <= target) {
        sum_ += level_ * (sample_end_ - position_);
        const double mean = sum_ / (sample_end_ - sample_start_);
        out.push_back(static_cast<int16_t>(std::clamp(std::lround(mean), -32768L, 32767L)));
        sum_ = 0;
        position_ = sample_start_ = sample_end_;
        sample_end_ =
            segment_origin_ + static_cast<double>(++segment_samples_ + 1) * ticks_per_sample_;
    }
    sum_ += level_ * (target - position_);
    position_ = target;
}

void DacResampler::set_level(Tick when, uint8_t value, std::vector<int16_t>& out) {
    render_until(when, out);
    level_ = static_cast<int16_t>((value - 128) * 256);
}

}  // namespace retrace
