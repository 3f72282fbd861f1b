#include <gtest/gtest.h>

#include <algorithm>

#include "player/tests/player_fixture.h"
#include "tools/tablegen/player_tables_gen.h"

namespace retrace {
namespace {

using testing::player_tables;

TEST(PlayerTables, AssetIsWhatTheGeneratorWrites) {
    ASSERT_EQ(embedded::player_tables().size(), 16'896u);
    const auto generated = tablegen::make_player_tables();
    EXPECT_TRUE(std::equal(generated.begin(), generated.end(), player_tables().begin()));
}

TEST(PlayerTables, VolumeTableEntries) {
    const VolumeTable table = PlayerTables(player_tables()).volume_table;
    struct Case {
        uint8_t volume, sample, entry;
    };
    for (const Case& c : std::initializer_list<Case>{{1, 0x00, 0x00},
                                                     {1, 0x7F, 0x00},
                                                     {1, 0x80, 0xFF},
                                                     {1, 0xFF, 0xFF},  // rounds down, not to 0
                                                     {64, 0x00, 0x00},
                                                     {64, 0x03, 0x00},
                                                     {64, 0x04, 0x01},
                                                     {64, 0x7F, 0x1F},
                                                     {64, 0x80, 0xE0},
                                                     {64, 0x83, 0xE0},
                                                     {64, 0xFC, 0xFF},
                                                     {64, 0xFF, 0xFF},
                                                     {32, 0x7F, 0x0F},
                                                     {32, 0x81, 0xF0}}) {
        EXPECT_EQ(table.entry(c.volume, c.sample), c.entry)
            << "volume " << int(c.volume) << " sample " << int(c.sample);
    }
    for (int x = 0; x < 256; ++x) EXPECT_EQ(table.entry(0, static_cast<uint8_t>(x)), 0);
}

TEST(PlayerTables, EveryVolumeEntryStaysWithinAQuarterScale) {
    const VolumeTable table = PlayerTables(player_tables()).volume_table;
    for (int v = 0; v <= 64; ++v) {
        for (int x = 0; x < 256; ++x) {
            const int entry =
                static_cast<int8_t>(table.entry(static_cast<uint8_t>(v), static_cast<uint8_t>(x)));
            ASSERT_GE(entry, -32);
            ASSERT_LE(entry, 31);
        }
    }
}

TEST(PlayerTables, NoteTablePeriods) {
    const NoteTable table = PlayerTables(player_tables()).note_table;
    struct Case {
        uint16_t note, period;
    };
    for (const Case& c : std::initializer_list<Case>{{0x00, 17080},
                                                     {0x01, 16012},
                                                     {0x04, 13664},
                                                     {0x0B, 9108},
                                                     {0x0C, 0},
                                                     {0x0F, 0},
                                                     {0x10, 8540},
                                                     {0x20, 4270},
                                                     {0x21, 4003},
                                                     {0x30, 2135},
                                                     {0x31, 2001},
                                                     {0x40, 1067},
                                                     {0x4B, 569},
                                                     {0x4C, 0},
                                                     {0x50, 0},
                                                     {0x7F, 0},
                                                     {0x80, 0},
                                                     {0xFE, 0},
                                                     {0x11E, 0}}) {
        EXPECT_EQ(table.period(c.note), c.period) << "note " << c.note;
    }
}

TEST(PeriodToStep, WorkedValuesAtTheMixingRate) {
    struct Case {
        uint16_t period;
        Step step;
    };
    for (const Case& c : std::initializer_list<Case>{{569, {7, 60588}},
                                                     {2135, {2, 7331}},
                                                     {4270, {1, 3661}},
                                                     {17080, {0, 17293}},
                                                     {551, {8, 12017}},
                                                     {550, {0, 0}},
                                                     {0, {0, 0}},
                                                     {65535, {0, 4505}}}) {
        const Step step = period_to_step(c.period, 8000);
        EXPECT_EQ(step.integer, c.step.integer) << "period " << c.period;
        EXPECT_EQ(step.fraction, c.step.fraction) << "period " << c.period;
    }
}

}  // namespace
}  // namespace retrace
