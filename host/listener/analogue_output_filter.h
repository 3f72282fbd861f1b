// The low-pass filter between a sound card's DAC and its output jack. The early Sound Blaster
// rounds off its 8-bit steps with a two-pole filter near 3.8 kHz, which gives the card its
// warm, dull sound; a Covox on the printer port has only the gentle single RC pole of its
// resistor ladder and cable. Modelled as the matching Butterworth or one-pole low-pass,
// designed by the bilinear transform with the corner pre-warped to its exact frequency.
#pragma once

#include "platform/machine.h"

namespace retrace {

// What a listener hears: the card's analogue output (`card`) or the bare DAC levels (`none`).
enum class OutputFilter { CARD, NONE };

class AnalogueOutputFilter {
  public:
    static constexpr double SOUND_BLASTER_CORNER_HZ = 3'800;
    static constexpr double COVOX_CORNER_HZ = 7'000;

    // Passes the signal unchanged for OutputFilter::NONE, SoundDevice::NONE, or a corner that
    // the sample rate cannot represent.
    AnalogueOutputFilter(OutputFilter choice, SoundDevice device, double sample_rate);

    // One sample through the filter (direct form II, transposed).
    float step(float in) {
        const double out = b0_ * in + z1_;
        z1_ = b1_ * in - a1_ * out + z2_;
        z2_ = b2_ * in - a2_ * out;
        return static_cast<float>(out);
    }

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

}  // namespace retrace
