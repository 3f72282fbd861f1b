/*
 * Synthesises drum and noise samples from recipes. Each synthesiser reads its settings with
 * defaults and ranges, then builds a floating-point wave at the natural rate from the portable
 * sine, exponential and seeded noise, so output regenerates exactly. quantise then scales the wave
 * to 8 bits. One-shots size their buffer from their longest decay plus an end fade and taper both
 * ends with fade_edges. The noise sample instead loops its whole length and copies its start past
 * the end as the loop guard.
 */
#include "tools/songgen/drums.h"

#include <algorithm>
#include <cmath>

#include "tools/songgen/portable_math.h"

namespace retrace::songgen {

namespace {

constexpr int EDGE_POINTS = 32;  // fade at the end of a one-shot, so that it stops without a click
// Time constants until an exponential decay is below half a step of 8-bit output (e^-5.3).
constexpr double DECAYS_TO_SILENCE = 5.3;

// e.g. a decay of 0.12 s gives points_for(0.636) = 5372, plus 32 for the fade = 5404 points.
int decay_points(double decay) {
    return points_for(decay * DECAYS_TO_SILENCE) + EDGE_POINTS;
}

// Ramps the first fade_in points up from 0 and the last EDGE_POINTS down to 0; point 0 and the
// final point are both multiplied by 0, so every one-shot starts and ends at exactly zero. fade_in
// must be at least 1.
void fade_edges(std::vector<double>& wave, int fade_in) {
    const int size = static_cast<int>(wave.size());
    for (int i = 0; i < std::min(fade_in, size); ++i) wave[i] *= static_cast<double>(i) / fade_in;
    for (int i = 0; i < std::min(EDGE_POINTS, size); ++i) {
        wave[size - 1 - i] *= static_cast<double>(i) / EDGE_POINTS;
    }
}

// Exponential envelope e^(-t/decay), stepped by multiplication.
class Decay {
  public:
    // The per-point factor is e^(-1/(decay x rate)), so after decay seconds' worth of points the
    // level is e^-1; next returns the level before stepping, so the first value is 1.
    explicit Decay(double decay) : factor_(portable_exp(-1.0 / (decay * NATURAL_RATE))) {}
    double next() {
        const double value = level_;
        level_ *= factor_;
        return value;
    }

  private:
    double factor_;
    double level_ = 1.0;
};

}  // namespace

Sample synthesise_kick(const Recipe& recipe) {
    const double from = recipe.number("from", 160, 20, 2000);
    const double to = recipe.number("to", 45, 20, 2000);
    const double sweep = recipe.number("sweep", 0.03, 0.001, 1);
    const double decay = recipe.number("decay", 0.12, 0.005, 2);
    const double click = recipe.number("click", 0.3, 0, 1);
    const double drive = recipe.number("drive", 1, 1, 20);
    Noise noise(static_cast<uint32_t>(recipe.integer("seed", 1, 1, 1 << 30)));

    // body shapes the tone, fall drives the pitch glide, and snap is a fixed 2 ms envelope for the
    // noise click.
    std::vector<double> wave(decay_points(decay));
    Decay body(decay), fall(sweep), snap(0.002);
    double phase = 0;
    for (double& point : wave) {
        // The pitch glides from `from` toward `to` as fall decays: with the defaults, 160 Hz at
        // the first point and about 45 + 115/e = 87 Hz after 0.03 s.
        const double frequency = to + (from - to) * fall.next();
        const double tone = portable_sin(phase) * body.next() + click * snap.next() * noise.next();
        // x/(1+|x|) soft-clips: small values stay near linear, and a larger drive pushes the wave
        // toward ±1; quantise rescales the peak to 127 afterwards.
        point = tone * drive / (1 + std::fabs(tone * drive));
        // The phase is accumulated rather than computed from time, so the wave stays continuous
        // while the pitch changes.
        phase += 2 * PI * frequency / NATURAL_RATE;
    }
    fade_edges(wave, 1);
    return quantise(wave, std::nullopt);
}

Sample synthesise_snare(const Recipe& recipe) {
    const double pitch = recipe.number("tone", 190, 40, 2000);
    const double tone_decay = recipe.number("tone_decay", 0.05, 0.005, 2);
    const double noise_decay = recipe.number("noise_decay", 0.1, 0.005, 2);
    const double mix = recipe.number("noise", 0.7, 0, 1);
    const double smooth = recipe.number("smooth", 0.3, 0, 0.95);  // low-pass on the noise
    Noise noise(static_cast<uint32_t>(recipe.integer("seed", 2, 1, 1 << 30)));

    // Sized from the longer decay, so neither the tone nor the noise is cut off before it has
    // faded.
    std::vector<double> wave(decay_points(std::max(tone_decay, noise_decay)));
    Decay tone_level(tone_decay), noise_level(noise_decay);
    double filtered = 0;
    for (size_t i = 0; i < wave.size(); ++i) {
        // One-pole low-pass: smooth 0 passes white noise unchanged, and values near 0.95 dull it
        // strongly.
        filtered = smooth * filtered + (1 - smooth) * noise.next();
        // The pitch is fixed, so the phase can be taken straight from the point index.
        const double tone = portable_sin(2 * PI * pitch * static_cast<double>(i) / NATURAL_RATE);
        wave[i] = (1 - mix) * tone * tone_level.next() + mix * filtered * noise_level.next();
    }
    fade_edges(wave, 4);
    return quantise(wave, std::nullopt);
}

Sample synthesise_hat(const Recipe& recipe) {
    const double decay = recipe.number("decay", 0.03, 0.002, 2);
    const double smooth = recipe.number("smooth", 0, 0, 0.95);  // tames the hiss for soft shakers
    Noise noise(static_cast<uint32_t>(recipe.integer("seed", 3, 1, 1 << 30)));

    std::vector<double> wave(decay_points(decay));
    Decay level(decay);
    double previous = 0, filtered = 0;
    for (double& point : wave) {
        const double white = noise.next();
        // white minus previous is a first difference, a simple high-pass; smooth then low-passes
        // that result, and the default 0 leaves it raw.
        filtered = smooth * filtered + (1 - smooth) * (white - previous);  // high-pass, then soften
        previous = white;
        point = filtered * level.next();
    }
    fade_edges(wave, 4);
    return quantise(wave, std::nullopt);
}

Sample synthesise_noise(const Recipe& recipe) {
    const int length = recipe.integer("length", 2048, 256, 16384);
    const double smooth = recipe.number("smooth", 0.5, 0, 0.99);
    Noise noise(static_cast<uint32_t>(recipe.integer("seed", 4, 1, 1 << 30)));

    std::vector<double> white(length);
    for (double& point : white) point = noise.next();
    // Running the filter round the loop several times leaves it in its periodic steady state.
    std::vector<double> wave(length + LOOP_GUARD);
    double filtered = 0;
    // Four laps over the same white buffer: each lap starts with the filter state left at the end
    // of the previous one, so the last lap's point 0 follows smoothly from its final point and the
    // loop has no seam.
    for (int lap = 0; lap < 4; ++lap) {
        for (int i = 0; i < length; ++i) {
            filtered = smooth * filtered + (1 - smooth) * white[i];
            wave[i] = filtered;
        }
    }
    // The guard repeats the first LOOP_GUARD points after the loop end; length is at least 256, so
    // the copy stays in bounds.
    std::copy_n(wave.begin(), LOOP_GUARD, wave.begin() + length);
    return quantise(wave, Loop{0, length});
}

}  // namespace retrace::songgen
