// The sound a listener hears: the card's output filter on its own, then the whole chain from DAC
// bytes at virtual times to samples at an output rate.
#include "host/listener/listener_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <span>
#include <vector>

namespace retrace {
namespace {

constexpr uint32_t OUTPUT_RATE = 48'000;
constexpr uint16_t DIVISOR = 149;  // 8008 Hz, the player's rate
constexpr Tick BYTE_TICKS = DIVISOR * TICKS_PER_PIT_COUNT;
constexpr DacSource SOUND_BLASTER{SoundDevice::SOUND_BLASTER, DIVISOR};

// The amplitude of the component at `hz` in samples at `rate`.
double amplitude_at(std::span<const double> samples, double hz, double rate) {
    std::complex<double> sum;
    for (size_t n = 0; n < samples.size(); ++n) {
        sum += samples[n] *
               std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(n) / rate);
    }
    return 2 * std::abs(sum) / static_cast<double>(samples.size());
}

double decibels(double ratio) {
    return 20 * std::log10(ratio);
}

TEST(AnalogueOutputFilter, PassesLowTonesAndCutsHighOnesAsTheCardDoes) {
    constexpr double RATE = 48'000;
    struct Case {
        OutputFilter choice;
        SoundDevice device;
        double hz;
        double min_db, max_db;
    };
    // Above the corner the bilinear design cuts at least as much as the analogue filter:
    // -24.1 dB for two poles at four times the corner, -7.4 dB for one pole at 15 kHz.
    const Case cases[] = {
        {OutputFilter::CARD, SoundDevice::SOUND_BLASTER, 400, -0.05, 0.05},
        {OutputFilter::CARD, SoundDevice::SOUND_BLASTER, 3'800, -3.11, -2.91},
        {OutputFilter::CARD, SoundDevice::SOUND_BLASTER, 15'200, -60, -24.1},
        {OutputFilter::CARD, SoundDevice::COVOX, 400, -0.05, 0.05},
        {OutputFilter::CARD, SoundDevice::COVOX, 7'000, -3.11, -2.91},
        {OutputFilter::CARD, SoundDevice::COVOX, 15'000, -20, -7.4},
        {OutputFilter::NONE, SoundDevice::SOUND_BLASTER, 15'200, -0.01, 0.01},
    };
    for (const Case& c : cases) {
        AnalogueOutputFilter filter(c.choice, c.device, RATE);
        std::vector<double> settled;
        for (int n = 0; n < 24'000; ++n) {
            const double out = filter.step(
                static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * c.hz * n / RATE)));
            if (n >= 4'800) settled.push_back(out);
        }
        const double gain = decibels(amplitude_at(settled, c.hz, RATE) / 0.5);
        EXPECT_GE(gain, c.min_db) << c.hz << " Hz";
        EXPECT_LE(gain, c.max_db) << c.hz << " Hz";
    }
}

// `seconds` of a sine at `hz` played as DAC bytes at the player's rate, through the chain.
std::vector<double> played_tone(OutputFilter filter, DacSource source, double hz, double seconds) {
    ListenerSound sound(filter, OUTPUT_RATE);
    std::vector<int16_t> out;
    const Tick end = seconds_to_ticks(seconds);
    for (Tick t = 0; t < end; t += BYTE_TICKS) {
        const double phase = 2 * std::numbers::pi * hz * ticks_to_seconds(t);
        sound.dac_byte(t, static_cast<uint8_t>(std::lround(128 + 100 * std::sin(phase))), source,
                       out);
    }
    sound.finish(end, out);
    // Leave out the start, where the filter settles.
    return std::vector<double>(out.begin() + OUTPUT_RATE / 10, out.end());
}

TEST(ListenerSound, TheCardsFilterKeepsTheToneAndDampsTheStepsImage) {
    // The DAC's steps at 8008 Hz mirror a 500 Hz tone at 7508 Hz; the card's filter damps that
    // image and leaves the tone. Sound Blaster: two poles at 3.8 kHz; Covox: one at 7 kHz.
    struct Case {
        SoundDevice device;
        double min_image_cut_db, max_image_cut_db;
    };
    const Case cases[] = {{SoundDevice::SOUND_BLASTER, 10, 40}, {SoundDevice::COVOX, 2, 5}};
    constexpr double TONE = 500, IMAGE = 8'007.9 - TONE;
    for (const Case& c : cases) {
        const DacSource source{c.device, DIVISOR};
        const auto raw = played_tone(OutputFilter::NONE, source, TONE, 1);
        const auto heard = played_tone(OutputFilter::CARD, source, TONE, 1);
        EXPECT_NEAR(
            decibels(amplitude_at(heard, TONE, OUTPUT_RATE) / amplitude_at(raw, TONE, OUTPUT_RATE)),
            0, 0.1);
        const double cut = decibels(amplitude_at(raw, IMAGE, OUTPUT_RATE) /
                                    amplitude_at(heard, IMAGE, OUTPUT_RATE));
        EXPECT_GE(cut, c.min_image_cut_db);
        EXPECT_LE(cut, c.max_image_cut_db);
    }
}

TEST(ListenerSound, KeepsVirtualTimeOverALongRun) {
    // Silence until the first byte at 0.25 s, then a square wave whose last rise comes at
    // 59.5 s: after a minute the rise is still at its own output sample, and the count of
    // samples is the output rate times the virtual time.
    ListenerSound sound(OutputFilter::NONE, OUTPUT_RATE);
    std::vector<int16_t> out;
    const Tick rise = seconds_to_ticks(59.5);
    const Tick end = seconds_to_ticks(60);
    for (Tick t = seconds_to_ticks(0.25); t < end; t += BYTE_TICKS) {
        const bool high = t >= rise || (t / (MASTER_HZ / 10)) % 2 == 1;
        sound.dac_byte(t, high ? 0xFF : 0x00, SOUND_BLASTER, out);
        if (t % (MASTER_HZ / 70) < BYTE_TICKS) sound.render_until(t, out);  // as at frames
    }
    sound.finish(end, out);
    EXPECT_NEAR(static_cast<double>(out.size()), 60.0 * OUTPUT_RATE, 1);
    const auto silence_end = out.begin() + OUTPUT_RATE / 4 - OUTPUT_RATE / 1000;
    EXPECT_TRUE(std::all_of(out.begin(), silence_end, [](int16_t s) { return s == 0; }));

    const Tick first_high = (rise + BYTE_TICKS - 1) / BYTE_TICKS * BYTE_TICKS;
    const double expected = ticks_to_seconds(first_high) * OUTPUT_RATE;
    size_t crossing = static_cast<size_t>(expected) - 20;
    while (out[crossing] < 0) ++crossing;
    EXPECT_NEAR(static_cast<double>(crossing), expected, 1);
}

TEST(ListenerSound, ABytePlayedALittleLateOrEarlyStillFillsItsOwnSlot) {
    // Interrupts delayed by a masked section, or served quicker, move a byte by less than half
    // a timer period: the sound is the same as with every byte on time.
    auto play = [](Tick wobble) {
        ListenerSound sound(OutputFilter::CARD, OUTPUT_RATE);
        std::vector<int16_t> out;
        for (int n = 0; n < 8'000; ++n) {
            const Tick on_time = 1'000 + static_cast<Tick>(n) * BYTE_TICKS;
            // The first byte, which sets the slots, comes on time.
            sound.dac_byte(n == 0  ? on_time
                           : n % 2 ? on_time + wobble
                                   : on_time - wobble,
                           static_cast<uint8_t>(n * 37), SOUND_BLASTER, out);
        }
        sound.finish(1'000 + 8'000 * BYTE_TICKS, out);
        return out;
    };
    EXPECT_EQ(play(BYTE_TICKS / 2 - 1), play(0));
}

TEST(ListenerSound, APlayerStartingAfterASilenceGetsSlotsOfItsOwn) {
    // A first program plays on the slots of its first byte; a second starts after a silence with
    // its timer nearly half a period off those slots, and interrupt latency moves each of its
    // bytes by a little. On the first program's slots, a byte a little late would round into the
    // next slot and the early one after it into the same: a byte dropped. Each player's bytes
    // must fill their own slots, so the wobble changes nothing.
    auto play = [](Tick wobble) {
        ListenerSound sound(OutputFilter::CARD, OUTPUT_RATE);
        std::vector<int16_t> out;
        for (int n = 0; n < 2'000; ++n) {
            sound.dac_byte(1'000 + static_cast<Tick>(n) * BYTE_TICKS, static_cast<uint8_t>(n * 37),
                           SOUND_BLASTER, out);
        }
        // A second after the first, nearly half a period off its slots.
        const Tick second_start =
            1'000 + seconds_to_ticks(1) / BYTE_TICKS * BYTE_TICKS + BYTE_TICKS / 2 - 1;
        for (int n = 0; n < 2'000; ++n) {
            const Tick on_time = second_start + static_cast<Tick>(n) * BYTE_TICKS;
            sound.dac_byte(n == 0  ? on_time
                           : n % 2 ? on_time + wobble
                                   : on_time - wobble,
                           static_cast<uint8_t>(n * 53), SOUND_BLASTER, out);
        }
        sound.finish(second_start + 2'000 * BYTE_TICKS, out);
        return out;
    };
    EXPECT_EQ(play(2), play(0));
    EXPECT_EQ(play(BYTE_TICKS / 2 - 1), play(0));
}

}  // namespace
}  // namespace retrace
