/*
 * Checks what a PlayerEngine works out before it plays. That covers set_mix_rate's tick length and
 * timer divisor, the instrument table init_module builds from the records, and reset_player's
 * return to the start of the song. Each test builds an engine over a TestModule image and reads
 * the engine's state, instruments and voices directly.
 */
#include <gtest/gtest.h>

#include "player/tests/player_fixture.h"

namespace retrace {
namespace {

using testing::player_tables;
using testing::TestModule;

// In every case rate_unit is the rate divided by 790 and truncated, samples_per_tick is twenty
// units, and the divisor is 1,193,181 divided by the rate and truncated. For example, 8000 gives
// 10, 200 and 149, while 789 gives unit 0 and so a zero tick length.
TEST(SetMixRate, DerivesTickLengthAndTimerDivisor) {
    struct Case {
        uint16_t rate;
        uint8_t rate_unit;
        uint16_t samples_per_tick, divisor;
    };
    TestModule module(1);
    for (const Case& c :
         std::initializer_list<Case>{{8000, 10, 200, 149},
                                     {790, 1, 20, 1510},
                                     {789, 0, 0, 1512},
                                     {44100, 55, 1100, 27},
                                     {1, 0, 0, 13'533}}) {  // 1,193,181 kept in 16 bits
        PlayerEngine engine(player_tables(), module.bytes());
        engine.set_mix_rate(c.rate);
        EXPECT_EQ(engine.state.mix_rate, c.rate);
        EXPECT_EQ(engine.state.rate_unit, c.rate_unit) << c.rate;
        EXPECT_EQ(engine.state.samples_per_tick, c.samples_per_tick) << c.rate;
        EXPECT_EQ(engine.state.default_samples_per_tick, c.samples_per_tick) << c.rate;
        EXPECT_EQ(engine.state.timer_divisor, c.divisor) << c.rate;
    }
}

TEST(SetMixRate, MayComeBeforeOrAfterInitModule) {
    TestModule module(1);
    PlayerEngine before(player_tables(), module.bytes()), after(player_tables(), module.bytes());
    // One engine gets the rate before init_module and the other after it. 4000 / 790 truncates to
    // unit 5, which is where the 100 samples per tick expected below comes from.
    before.set_mix_rate(4000);
    before.init_module();
    after.init_module();
    after.set_mix_rate(4000);
    EXPECT_EQ(before.state.samples_per_tick, after.state.samples_per_tick);
    EXPECT_EQ(before.state.samples_per_tick, 100);
    EXPECT_EQ(before.state.default_samples_per_tick, after.state.default_samples_per_tick);
    EXPECT_EQ(before.state.timer_divisor, after.state.timer_divisor);
}

TEST(InitModule, PlacesSamplesInInstrumentOrderOnSixteenByteBoundaries) {
    for (uint8_t patterns : {3, 20}) {
        TestModule module(patterns);
        // These lengths get no sample data appended. Each start is the previous start plus that
        // length rounded up to 16, so 17 takes 32 bytes, 0 takes none and 0xFFFF takes 65,536.
        module.record(1, 16, 0, NO_LOOP, 64)
            .record(2, 17, 2, 10, 30)
            .record(3, 0, 0, NO_LOOP, 64)
            .record(4, 1, 0, NO_LOOP, 64)
            .record(5, 0xFFFF, 0, NO_LOOP, 64)
            .record(6, 5, 0, NO_LOOP, 64);
        module.data()[INSTRUMENTS_OFFSET + RECORD_PARAGRAPH] =
            0x77;  // the record's own position is not read
        PlayerEngine engine(player_tables(), module.bytes());
        engine.init_module();

        // The first sample follows the patterns, so going from 3 to 20 patterns moves the base by
        // 17 patterns, or 17,408 bytes.
        const uint32_t base = patterns == 3 ? 4'240 : 21'648;
        const uint32_t expected[] = {base,      base + 16, base + 48,
                                     base + 48, base + 64, base + 64 + 65'536};
        for (int n = 0; n < 6; ++n) {
            EXPECT_EQ(engine.instruments[n].sample_start, expected[n]) << "instrument " << n + 1;
        }
        EXPECT_EQ(engine.instruments[1].length, 17);
        EXPECT_EQ(engine.instruments[1].loop_start, 2);
        EXPECT_EQ(engine.instruments[1].loop_end, 10);
        EXPECT_EQ(engine.instruments[1].default_volume, 30);
    }
}

TEST(InitModule, DefaultVolumesAboveTheTableStopAt64) {
    TestModule module(1);
    // Both 65 and 255 read back as 64, and 64 itself is kept.
    module.record(1, 0, 0, NO_LOOP, 65).record(2, 0, 0, NO_LOOP, 255).record(3, 0, 0, NO_LOOP, 64);
    PlayerEngine engine(player_tables(), module.bytes());
    engine.init_module();
    EXPECT_EQ(engine.instruments[0].default_volume, 64);
    EXPECT_EQ(engine.instruments[1].default_volume, 64);
    EXPECT_EQ(engine.instruments[2].default_volume, 64);
}

TEST(ResetPlayer, ReturnsToRowZeroOfOrderZeroWithSilentVoices) {
    TestModule module(2);
    const uint8_t data[32] = {1, 2, 3};
    // Channel 1 starts a note on instrument 1 in row 0 and channel 2 sets speed 50 in row 1. After
    // 12 ticks rows 0 to 2 are decoded, and the tick length is no longer the default 200.
    module.order({0, 1}).sample(1, data).cell(0, 0, 0, {.note = 0x20, .instrument = 1});
    module.cell(0, 1, 1, {.command = 1, .parameter = 50});
    PlayerEngine engine = testing::started_engine(module);
    for (int tick = 0; tick < 12; ++tick) engine.player_tick();
    ASSERT_NE(engine.state.row_offset, 0);
    ASSERT_NE(engine.state.samples_per_tick, 200);

    // Counters of 1 make the very next player_tick decode row 0 of order entry 0.
    engine.reset_player();
    EXPECT_EQ(engine.state.order_position, 0);
    EXPECT_EQ(engine.state.row_offset, 0);
    EXPECT_EQ(engine.state.ticks_left, 1);
    EXPECT_EQ(engine.state.samples_left, 1);
    EXPECT_EQ(engine.state.samples_per_tick, 200);
    for (const VoiceState& voice : engine.voices) {
        EXPECT_EQ(voice.mixer.volume, 0);
        EXPECT_EQ(voice.position_integer(), 0);
        EXPECT_EQ(voice.mixer.end, 0);
    }
    // Instrument 1 had a 32-byte sample, yet its length reads 0 after reset_player.
    EXPECT_EQ(engine.instruments[0].length, 0);
}

}  // namespace
}  // namespace retrace
