/*
 * Checks the tables the engine reads from the embedded PlayerTables. These are the volume table,
 * which scales a signed sample byte by a volume from 0 to 64, and the note table of periods. It
 * also checks period_to_step, which turns a period into a 16.16 mixing step at a given rate.
 */
#include <gtest/gtest.h>

#include "player/tests/player_fixture.h"

namespace retrace {
namespace {

using testing::player_tables;

// Each expected entry is the sample byte read as signed, times the volume, divided by 256 and
// rounded toward minus infinity. At volume 64, 0x83 is -125, which gives -31.25 and so 0xE0 (-32).
// At volume 1, 0x80 gives -0.5 and so 0xFF.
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

// At volume 64 the extreme bytes -128 and 127 give -32 and 31, and lower volumes only shrink the
// product, so every entry lands in that range.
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

TEST(PlayerTables, NoteTableHoldsTheFivePrintedOctavesAndZeroElsewhere) {
    constexpr uint16_t PERIODS[5][12] = {
        {17080, 16012, 15184, 14236, 13664, 12808, 12008, 11388, 10676, 10248, 9608, 9108},
        {8540, 8006, 7592, 7118, 6832, 6404, 6004, 5694, 5338, 5124, 4804, 4554},
        {4270, 4003, 3796, 3559, 3416, 3202, 3002, 2847, 2669, 2562, 2402, 2277},
        {2135, 2001, 1898, 1779, 1708, 1601, 1501, 1423, 1334, 1281, 1201, 1138},
        {1067, 1000, 949, 889, 854, 800, 750, 711, 667, 640, 600, 569}};
    const NoteTable table = PlayerTables(player_tables()).note_table;
    // A note byte holds the octave in its high nibble and the semitone in its low nibble.
    // Semitones 12 to 15 and octaves 5 to 7 have no period, and each octave's periods are half of
    // the octave above, rounded down.
    for (uint16_t note = 0; note < 0x80; ++note) {
        const int octave = note >> 4, semitone = note & 0x0F;
        const uint16_t expected = octave < 5 && semitone < 12 ? PERIODS[octave][semitone] : 0;
        EXPECT_EQ(table.period(note), expected) << "note " << note;
    }
    // Past the 128 entries (note bytes 0x80-0xFE, arpeggio results beyond 0x7F): no period.
    for (uint16_t note : {0x80, 0xFE, 0x11E}) EXPECT_EQ(table.period(note), 0) << note;
}

TEST(PeriodToStep, WorkedValuesAtTheMixingRate) {
    struct Case {
        uint16_t period;
        Step step;
    };
    // Steps are 16.16 fixed point and shrink as the period grows: 569 gives about 7.92 and 17080
    // about 0.26. Every period of 550 or less, 0 included, gives a zero step, while 551 gives 8
    // and 12017/65536.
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
