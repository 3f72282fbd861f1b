#include "platform/host/window/dac_resampler.h"

#include <gtest/gtest.h>

namespace retrace {
namespace {

// 14,318,180 / 1,000 = one output sample every 14,318.18 ticks.
constexpr uint32_t RATE = 1000;

TEST(DacResampler, MakesExactlyTheRateInSamplesPerVirtualSecond) {
    DacResampler resampler(RATE);
    std::vector<int16_t> out;
    for (Tick t = 0; t < 100 * MASTER_HZ; t += MASTER_HZ / 70) resampler.render_until(t, out);
    resampler.render_until(100 * MASTER_HZ, out);
    EXPECT_EQ(out.size(), 100 * RATE);
}

TEST(DacResampler, HoldsTheLastLevelThroughSilence) {
    DacResampler resampler(RATE);
    std::vector<int16_t> out;
    resampler.set_level(0, 0xC0, out);
    resampler.render_until(MASTER_HZ, out);
    ASSERT_EQ(out.size(), RATE);
    for (int16_t sample : out) ASSERT_EQ(sample, (0xC0 - 128) * 256);
}

TEST(DacResampler, StartsAtTheMiddleLevel) {
    DacResampler resampler(RATE);
    std::vector<int16_t> out;
    resampler.render_until(MASTER_HZ / 10, out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), 0);
}

TEST(DacResampler, AveragesTheLevelOverEachSample) {
    DacResampler resampler(RATE);
    std::vector<int16_t> out;
    const double tick_per_sample = static_cast<double>(MASTER_HZ) / RATE;
    // Level 0xFF for the first quarter of sample 0, then 0x00: mean (127 * 1 + -128 * 3) / 4.
    resampler.set_level(0, 0xFF, out);
    resampler.set_level(static_cast<Tick>(tick_per_sample / 4), 0x00, out);
    resampler.render_until(static_cast<Tick>(tick_per_sample * 2) + 1, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0], (127 * 256 - 3 * 128 * 256) / 4, 2);
    EXPECT_EQ(out[1], -128 * 256);
}

TEST(DacResampler, ARateFactorChangesTheSampleCountByThatFactor) {
    DacResampler resampler(RATE);
    resampler.set_rate_factor(1.005);
    std::vector<int16_t> out;
    resampler.render_until(100 * MASTER_HZ, out);
    EXPECT_NEAR(static_cast<double>(out.size()), 100 * RATE * 1.005, 1);
}

TEST(DacResampler, KeepsAPlayedSquareWaveInPhase) {
    // A 8008 Hz byte stream of a square wave (40 bytes high, 40 low) resampled to 48 kHz for a
    // minute: every output sample that lies wholly inside a half wave has exactly its level,
    // at the end as at the start.
    constexpr uint32_t DEVICE_RATE = 48'000;
    constexpr Tick BYTE_TICKS = 149 * TICKS_PER_PIT_COUNT;
    constexpr Tick HALF_WAVE = 40 * BYTE_TICKS;
    DacResampler resampler(DEVICE_RATE);
    std::vector<int16_t> out;
    const Tick end = 60 * MASTER_HZ;
    for (Tick t = 0; t < end; t += BYTE_TICKS) {
        resampler.set_level(t, (t / HALF_WAVE) % 2 ? 0x00 : 0xFF, out);
    }
    resampler.render_until(end, out);
    const double ticks_per_sample = static_cast<double>(MASTER_HZ) / DEVICE_RATE;
    ASSERT_NEAR(static_cast<double>(out.size()), end / ticks_per_sample, 1);
    int inside = 0;
    for (size_t k = 0; k < out.size(); ++k) {
        const double begin = static_cast<double>(k) * ticks_per_sample;
        const auto half_wave = static_cast<uint64_t>(begin / HALF_WAVE);
        if (begin + ticks_per_sample > static_cast<double>((half_wave + 1) * HALF_WAVE)) continue;
        ASSERT_EQ(out[k], half_wave % 2 ? -128 * 256 : 127 * 256) << "sample " << k;
        ++inside;
    }
    EXPECT_GT(inside, static_cast<int>(out.size() * 9 / 10));
}

}  // namespace
}  // namespace retrace
