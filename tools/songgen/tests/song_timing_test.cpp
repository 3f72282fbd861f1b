/*
 * Tests the timing walk of a Song. row_samples_for_speed turns a set-speed parameter into samples
 * per row. play_through follows the order list row by row, obeying set-speed, pattern-break and
 * position-jump commands, until a row comes round again, and reports the rows played and the
 * sample at which the loop starts. order_position_reached reads that timeline. song_of builds
 * songs of empty patterns with commands placed into chosen cells.
 */
#include "tools/songgen/song_timing.h"

#include <gtest/gtest.h>

namespace retrace::songgen {
namespace {

struct Placed {
    int pattern, row, channel;
    RowCommand command;
    uint8_t parameter;
};

// Only command and parameter are set; every other field of the placed cells, and every other cell,
// keeps its default.
Song song_of(int patterns, std::vector<uint8_t> order, const std::vector<Placed>& commands) {
    Song song;
    song.patterns.resize(patterns);
    song.order = std::move(order);
    for (const Placed& placed : commands) {
        Cell& cell = song.patterns[placed.pattern].rows[placed.row][placed.channel];
        cell.command = placed.command;
        cell.parameter = placed.parameter;
    }
    return song;
}

// Each row lasts ten samples per unit of the parameter, for example 96 gives 960.
TEST(SongTiming, RowLengthFollowsSetSpeed) {
    const struct {
        uint8_t parameter;
        int samples;
    } cases[] = {{96, 960}, {100, 1000}, {150, 1500}, {255, 2550}, {1, 10}};
    for (const auto& c : cases) EXPECT_EQ(row_samples_for_speed(c.parameter), c.samples);
}

// With no set-speed a row takes 1000 samples. When two channels set the speed in one row, channel
// index 1's 50 beats index 3's 200, giving 500 per row. The break after row 9 plays 10 rows of
// pattern 0, then 64 of pattern 1, and the walk stops at order 0 row 0. Jumping from pattern 1's
// first row back to position 1 repeats that row after 64 + 1 rows. With a jump and a break in one
// row, the jump to position 2 wins: 4 rows, then 64. Jumping to position 2 of a two-entry order
// counts as starting over.
TEST(SongTiming, PlaysUntilTheFirstRepeatedRow) {
    const struct {
        const char* name;
        Song song;
        size_t rows;
        int64_t loop_sample;
    } cases[] = {
        {"two patterns at the default speed", song_of(2, {0, 1}, {}), 128, 128 * 1000},
        {"set speed from its own row on", song_of(1, {0}, {{0, 0, 0, RowCommand::SET_SPEED, 96}}),
         64, 64 * 960},
        {"speed changes part way",
         song_of(1, {0},
                 {{0, 0, 0, RowCommand::SET_SPEED, 96}, {0, 32, 3, RowCommand::SET_SPEED, 150}}),
         64, 32 * 960 + 32 * 1500},
        {"the lowest channel's speed wins",
         song_of(1, {0},
                 {{0, 0, 1, RowCommand::SET_SPEED, 50}, {0, 0, 3, RowCommand::SET_SPEED, 200}}),
         64, 64 * 500},
        {"a break leaves the pattern after its row",
         song_of(2, {0, 1}, {{0, 9, 2, RowCommand::PATTERN_BREAK, 0x20}}), 10 + 64, 74 * 1000},
        {"a jump back repeats from its target",
         song_of(2, {0, 1, 0}, {{1, 0, 0, RowCommand::POSITION_JUMP, 1}}), 65, 65 * 1000},
        {"a jump and a break in one row follow the jump",
         song_of(
             3, {0, 1, 2},
             {{0, 3, 0, RowCommand::POSITION_JUMP, 2}, {0, 3, 1, RowCommand::PATTERN_BREAK, 0}}),
         4 + 64, 68 * 1000},
        {"a jump to the end marker starts over",
         song_of(2, {0, 1}, {{0, 0, 0, RowCommand::POSITION_JUMP, 2}}), 1, 1000},
    };
    for (const auto& c : cases) {
        const Timeline timeline = play_through(c.song);
        EXPECT_EQ(timeline.rows.size(), c.rows) << c.name;
        EXPECT_EQ(timeline.loop_sample, c.loop_sample) << c.name;
    }
}

// The position moves on when the last row of an entry is decoded, not when that row ends: entry 1
// is reached 63 rows in (63 × 960), entry 2 at 127 rows. Position 3 is never reached because the
// walk wraps after entry 2.
TEST(SongTiming, OrderPositionMovesOnWhileTheLastRowOfAnEntryIsDecoded) {
    const Song song = song_of(3, {0, 1, 2}, {{0, 0, 0, RowCommand::SET_SPEED, 96}});
    const Timeline timeline = play_through(song);
    EXPECT_EQ(order_position_reached(timeline, 1), 63 * 960);
    EXPECT_EQ(order_position_reached(timeline, 2), 127 * 960);
    EXPECT_EQ(order_position_reached(timeline, 3), std::nullopt);
}

TEST(SongTiming, RejectsAJumpPastTheEndMarker) {
    // The order has one entry, so a jump to position 9 lies beyond its end marker at position 1.
    EXPECT_THROW(play_through(song_of(1, {0}, {{0, 5, 0, RowCommand::POSITION_JUMP, 9}})),
                 SongError);
}

}  // namespace
}  // namespace retrace::songgen
