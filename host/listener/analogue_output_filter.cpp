#include "host/listener/analogue_output_filter.h"

#include <cmath>
#include <numbers>

namespace retrace {

AnalogueOutputFilter::AnalogueOutputFilter(OutputFilter choice, SoundDevice device,
                                           double sample_rate) {
    if (choice == OutputFilter::NONE || device == SoundDevice::NONE) return;
    const bool two_poles = device == SoundDevice::SOUND_BLASTER;
    const double corner = two_poles ? SOUND_BLASTER_CORNER_HZ : COVOX_CORNER_HZ;
    if (corner >= 0.49 * sample_rate) return;
    // The analogue corner mapped through the bilinear transform's frequency warping.
    const double k = std::tan(std::numbers::pi * corner / sample_rate);
    if (two_poles) {
        const double q = std::numbers::sqrt2 / 2;  // Butterworth: flat pass band
        const double norm = 1 / (1 + k / q + k * k);
        b0_ = k * k * norm;
        b1_ = 2 * b0_;
        b2_ = b0_;
        a1_ = 2 * (k * k - 1) * norm;
        a2_ = (1 - k / q + k * k) * norm;
    } else {
        const double norm = 1 / (1 + k);
        b0_ = k * norm;
        b1_ = b0_;
        a1_ = (k - 1) * norm;
    }
}

}  // namespace retrace
