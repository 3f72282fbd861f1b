#include "tools/songgen/tone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/songgen/portable_math.h"

namespace retrace::songgen {

namespace {

struct Ratio {
    int64_t over;
    int64_t under;
};

// Just intervals, so that chord tones and detuned voices fit whole cycles into one loop.
Ratio just_ratio(int semitones) {
    static constexpr Ratio OCTAVE[12] = {{1, 1},   {16, 15}, {9, 8}, {6, 5}, {5, 4}, {4, 3},
                                         {45, 32}, {3, 2},   {8, 5}, {5, 3}, {9, 5}, {15, 8}};
    Ratio ratio = OCTAVE[((semitones % 12) + 12) % 12];
    for (int octave = semitones < 0 ? (semitones - 11) / 12 : semitones / 12; octave > 0;
         --octave) {
        ratio.over *= 2;
    }
    for (int octave = semitones < 0 ? (semitones - 11) / 12 : 0; octave < 0; ++octave) {
        ratio.under *= 2;
    }
    return ratio;
}

enum class Shape { SINE, TRIANGLE, SQUARE, SAW, PULSE };

Shape shape_named(const std::string& name) {
    if (name == "sine") return Shape::SINE;
    if (name == "triangle") return Shape::TRIANGLE;
    if (name == "square") return Shape::SQUARE;
    if (name == "saw") return Shape::SAW;
    if (name == "pulse") return Shape::PULSE;
    throw SongError("shape=" + name + ": use sine, triangle, square, saw or pulse");
}

// Fourier amplitude of harmonic k of the band-unlimited shape. The pulse is centred on phase 0
// and so is a sum of cosines; the others are sums of sines.
double harmonic_amplitude(Shape shape, int k, double width) {
    const bool odd = k % 2 == 1;
    switch (shape) {
        case Shape::SINE:
            return k == 1 ? 1.0 : 0.0;
        case Shape::TRIANGLE:
            return odd ? (k % 4 == 1 ? 1.0 : -1.0) * 8 / (PI * PI * k * k) : 0.0;
        case Shape::SQUARE:
            return odd ? 4 / (PI * k) : 0.0;
        case Shape::SAW:
            return (odd ? 2.0 : -2.0) / (PI * k);
        case Shape::PULSE:
            return 4 / (PI * k) * portable_sin(PI * k * width);
    }
    return 0.0;
}

struct Oscillator {
    int64_t cycles;  // per loop
    int64_t offset;  // starting phase in loop-length units, so detuned voices do not start in step
    double pitch;    // relative to the root, for the brightness filter
};

struct Envelope {
    int attack;
    int decay;
    double sustain;

    // 0 at the start, 1 after the attack, then falling to the sustain level at attack + decay.
    double level(int n) const { return rise(n) * (sustain + (1 - sustain) * fall(n)); }
    // 1 until the decay starts, 0 at its end.
    double fall(int n) const {
        if (n <= attack) return 1.0;
        if (n >= attack + decay) return 0.0;
        constexpr double STEEPNESS = 4;
        const double u = static_cast<double>(n - attack) / decay;
        const double floor_level = portable_exp(-STEEPNESS);
        return (portable_exp(-STEEPNESS * u) - floor_level) / (1 - floor_level);
    }
    double rise(int n) const {
        if (n >= attack) return 1.0;
        const double s = portable_sin(PI / 2 * n / attack);
        return s * s;
    }
};

}  // namespace

Sample synthesise_tone(const Recipe& recipe, int cycle) {
    const Shape shape = shape_named(recipe.word("shape", "saw"));
    const double width = recipe.number("width", 0.5, 0.05, 0.95);
    const double pwm = recipe.number("pwm", 0, 0, 0.45);
    const int pwm_cycles = recipe.integer("pwm_cycles", 1, 1, 64);
    const double bright = recipe.number("bright", 8, 0.5, 64);
    const double bright_attack = recipe.number("bright_attack", bright, 0.5, 64);
    const std::vector<int> tones = recipe.integers("tones", {0});
    const int voices = recipe.integer("voices", 1, 1, 4);
    const int detune = recipe.integer("detune", 1, 0, 8);
    const int loop_cycles = recipe.integer("loop_cycles", 2048 / cycle, 1, 1024);
    // Soft clipping that lifts a dense chord's level above its rare peaks.
    const double saturate = recipe.number("saturate", 0, 0, 20);
    const double vibrato_cents = recipe.number("vibrato", 0, 0, 100);
    const int vibrato_cycles = recipe.integer("vibrato_cycles", 1, 1, 64);
    const Envelope envelope{points_for(recipe.number("attack", 0.005, 0.001, 4)),
                            points_for(recipe.number("decay", 0.2, 0.001, 4)),
                            recipe.number("sustain", 0.7, 0, 1)};

    const int64_t loop_length = static_cast<int64_t>(loop_cycles) * cycle;
    if (loop_length < MIN_LOOP_LENGTH) {
        throw SongError("loop_cycles=" + std::to_string(loop_cycles) + " gives a loop of " +
                        std::to_string(loop_length) + " points; it needs at least " +
                        std::to_string(MIN_LOOP_LENGTH));
    }
    std::vector<Oscillator> oscillators;
    for (int tone : tones) {
        const Ratio ratio = just_ratio(tone);
        if (loop_cycles * ratio.over % ratio.under != 0) {
            throw SongError("tone " + std::to_string(tone) + " needs loop_cycles a multiple of " +
                            std::to_string(ratio.under));
        }
        const int64_t tone_cycles = loop_cycles * ratio.over / ratio.under;
        for (int voice = 0; voice < voices; ++voice) {
            const int64_t cycles = tone_cycles + detune * (voice - (voices - 1) / 2);
            const int64_t offset = loop_length * static_cast<int64_t>(oscillators.size()) / 7;
            oscillators.push_back({cycles, offset, static_cast<double>(cycles) / loop_cycles});
        }
    }

    const bool loops = envelope.sustain > 0;
    const int body = envelope.attack + envelope.decay;
    const int64_t length = loops ? body + loop_length + LOOP_GUARD : body + 1;
    if (length > MAX_SAMPLE_LENGTH) {
        throw SongError("the sample would be " + std::to_string(length) + " points long; at most " +
                        std::to_string(MAX_SAMPLE_LENGTH) + " fit");
    }
    // Relative frequency deviation at the peak of the vibrato.
    const double vibrato_depth = portable_exp(vibrato_cents / 1200 * 0.69314718055994530942) - 1;
    const double start_phase = shape == Shape::PULSE ? PI / 2 : 0.0;

    std::vector<double> wave(length);
    for (int n = 0; n < length; ++n) {
        const double cutoff = bright + (bright_attack - bright) * envelope.fall(n);
        const double pulse_width =
            width + pwm * portable_sin(2 * PI * (pwm_cycles * n % loop_length) / loop_length);
        const double vibrato_turn =
            1 - portable_sin(2 * PI * (vibrato_cycles * n % loop_length) / loop_length + PI / 2);
        double sum = 0;
        for (const Oscillator& oscillator : oscillators) {
            // The integral of the vibrato's frequency deviation: a phase offset of the oscillator.
            const double swing = oscillator.cycles * vibrato_depth / vibrato_cycles * vibrato_turn;
            for (int k = 1; 2 * k * oscillator.cycles < loop_length; ++k) {
                const double amplitude = harmonic_amplitude(shape, k, pulse_width);
                if (amplitude == 0) continue;
                const double relative = k * oscillator.pitch / cutoff;
                const int64_t turn =
                    (k * (oscillator.cycles * n + oscillator.offset)) % loop_length;
                const double phase = 2 * PI * static_cast<double>(turn) / loop_length;
                sum += amplitude / (1 + relative * relative) *
                       portable_sin(phase + k * swing + start_phase);
            }
        }
        wave[n] = sum * envelope.level(n);
    }
    if (saturate > 0) {
        double peak = 0;
        for (double value : wave) peak = std::max(peak, std::fabs(value));
        for (double& value : wave)
            value = value / peak * (1 + saturate) / (1 + saturate * std::fabs(value / peak));
    }
    std::optional<Loop> loop;
    if (loops) loop = Loop{body, body + static_cast<int>(loop_length)};
    return quantise(wave, loop);
}

}  // namespace retrace::songgen
