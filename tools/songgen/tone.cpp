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

struct ToneSettings {
    Shape shape;
    double width;            // of the pulse
    double pwm;              // how far the pulse width swings
    int pwm_cycles;          // swings per loop
    double bright;           // the harmonic the low-pass halves in amplitude, once sustained
    double bright_attack;    // the same at the start of the decay
    std::vector<int> tones;  // chord tones in semitones above the root
    int voices;              // detuned copies of each tone
    int detune;              // their spacing in whole cycles per loop
    int loop_cycles;         // root cycles in one loop
    double saturate;         // soft clipping that lifts a dense chord above its rare peaks
    double vibrato_depth;    // relative frequency deviation at the vibrato's peak
    int vibrato_cycles;      // vibrato periods per loop
    Envelope envelope;
};

ToneSettings read_settings(const Recipe& recipe, int cycle) {
    constexpr double LN2 = 0.69314718055994530942;
    ToneSettings settings;
    settings.shape = shape_named(recipe.word("shape", "saw"));
    settings.width = recipe.number("width", 0.5, 0.05, 0.95);
    settings.pwm = recipe.number("pwm", 0, 0, 0.45);
    settings.pwm_cycles = recipe.integer("pwm_cycles", 1, 1, 64);
    settings.bright = recipe.number("bright", 8, 0.5, 64);
    settings.bright_attack = recipe.number("bright_attack", settings.bright, 0.5, 64);
    settings.tones = recipe.integers("tones", {0});
    settings.voices = recipe.integer("voices", 1, 1, 4);
    settings.detune = recipe.integer("detune", 1, 0, 8);
    settings.loop_cycles = recipe.integer("loop_cycles", 2048 / cycle, 1, 1024);
    settings.saturate = recipe.number("saturate", 0, 0, 20);
    settings.vibrato_depth = portable_exp(recipe.number("vibrato", 0, 0, 100) / 1200 * LN2) - 1;
    settings.vibrato_cycles = recipe.integer("vibrato_cycles", 1, 1, 64);
    settings.envelope = {points_for(recipe.number("attack", 0.005, 0.001, 4)),
                         points_for(recipe.number("decay", 0.2, 0.001, 4)),
                         recipe.number("sustain", 0.7, 0, 1)};
    return settings;
}

std::vector<Oscillator> make_oscillators(const ToneSettings& settings, int64_t loop_length) {
    std::vector<Oscillator> oscillators;
    for (int tone : settings.tones) {
        const Ratio ratio = just_ratio(tone);
        if (settings.loop_cycles * ratio.over % ratio.under != 0) {
            throw SongError("tone " + std::to_string(tone) + " needs loop_cycles a multiple of " +
                            std::to_string(ratio.under));
        }
        const int64_t tone_cycles = settings.loop_cycles * ratio.over / ratio.under;
        for (int voice = 0; voice < settings.voices; ++voice) {
            const int64_t cycles =
                tone_cycles + settings.detune * (voice - (settings.voices - 1) / 2);
            const int64_t offset = loop_length * static_cast<int64_t>(oscillators.size()) / 7;
            oscillators.push_back(
                {cycles, offset, static_cast<double>(cycles) / settings.loop_cycles});
        }
    }
    return oscillators;
}

// Point n of the tone before the envelope. Every phase is taken modulo the loop length.
double tone_point(const ToneSettings& settings, const std::vector<Oscillator>& oscillators,
                  int64_t loop_length, int n) {
    const auto turn_of = [&](int64_t cycles) {
        return 2 * PI * static_cast<double>(cycles * n % loop_length) / loop_length;
    };
    const double cutoff =
        settings.bright + (settings.bright_attack - settings.bright) * settings.envelope.fall(n);
    const double width = settings.width + settings.pwm * portable_sin(turn_of(settings.pwm_cycles));
    const double vibrato_turn = 1 - portable_sin(turn_of(settings.vibrato_cycles) + PI / 2);
    const double start_phase = settings.shape == Shape::PULSE ? PI / 2 : 0.0;
    double sum = 0;
    for (const Oscillator& oscillator : oscillators) {
        // The integral of the vibrato's frequency deviation: a phase offset of the oscillator.
        const double swing =
            oscillator.cycles * settings.vibrato_depth / settings.vibrato_cycles * vibrato_turn;
        for (int k = 1; 2 * k * oscillator.cycles < loop_length; ++k) {
            const double amplitude = harmonic_amplitude(settings.shape, k, width);
            if (amplitude == 0) continue;
            const double relative = k * oscillator.pitch / cutoff;
            const int64_t turn = k * (oscillator.cycles * n + oscillator.offset) % loop_length;
            const double phase = 2 * PI * static_cast<double>(turn) / loop_length;
            sum += amplitude / (1 + relative * relative) *
                   portable_sin(phase + k * swing + start_phase);
        }
    }
    return sum;
}

void soft_clip(std::vector<double>& wave, double amount) {
    double peak = 0;
    for (double value : wave) peak = std::max(peak, std::fabs(value));
    for (double& value : wave) {
        const double x = value / peak;
        value = x * (1 + amount) / (1 + amount * std::fabs(x));
    }
}

}  // namespace

Sample synthesise_tone(const Recipe& recipe, int cycle) {
    const ToneSettings settings = read_settings(recipe, cycle);
    const int64_t loop_length = static_cast<int64_t>(settings.loop_cycles) * cycle;
    if (loop_length < MIN_LOOP_LENGTH) {
        throw SongError("loop_cycles=" + std::to_string(settings.loop_cycles) +
                        " gives a loop of " + std::to_string(loop_length) +
                        " points; it needs at least " + std::to_string(MIN_LOOP_LENGTH));
    }
    const std::vector<Oscillator> oscillators = make_oscillators(settings, loop_length);

    const Envelope& envelope = settings.envelope;
    const bool loops = envelope.sustain > 0;
    const int body = envelope.attack + envelope.decay;
    const int64_t length = loops ? body + loop_length + LOOP_GUARD : body + 1;
    if (length > MAX_SAMPLE_LENGTH) {
        throw SongError("the sample would be " + std::to_string(length) + " points long; at most " +
                        std::to_string(MAX_SAMPLE_LENGTH) + " fit");
    }
    std::vector<double> wave(length);
    for (int n = 0; n < length; ++n) {
        wave[n] = tone_point(settings, oscillators, loop_length, n) * envelope.level(n);
    }
    if (settings.saturate > 0) soft_clip(wave, settings.saturate);
    std::optional<Loop> loop;
    if (loops) loop = Loop{body, body + static_cast<int>(loop_length)};
    return quantise(wave, loop);
}

}  // namespace retrace::songgen
