// --rows through the real executable: one "ORDER PATTERN ROW" line per decoded row, following
// breaks, jumps and the end of the order list. Each module is made here from a few cells and
// starts at the fastest speed (ten samples a row), so that a second of render holds hundreds
// of rows; the pattern numbers differ from the order positions that name them.
#include <gtest/gtest.h>

#include <sstream>

#include "host/tests/test_files.h"
#include "player/stm_format.h"
#include "player/stmplay/tests/run_stmplay.h"
#include "player/tests/test_module.h"

namespace retrace {
namespace {

using testing::CellSpec;
using testing::TestModule;

CellSpec command(RowCommand command, uint8_t parameter) {
    return {.command = static_cast<uint8_t>(command), .parameter = parameter};
}

// Order entry 0's first row sets speed 1 on channel 1.
TestModule fast_song(uint8_t patterns, std::initializer_list<uint8_t> order) {
    TestModule module(patterns);
    module.order(order).cell(order.begin()[0], 0, 0, command(RowCommand::SET_SPEED, 1));
    return module;
}

// Rows first_row to last_row of the pattern at one order position.
struct Rows {
    uint16_t order_position;
    uint8_t pattern;
    uint8_t first_row;
    uint8_t last_row;
};

void write_module(const std::string& path, const TestModule& module) {
    const auto bytes = module.bytes();
    testing::write_text(path, std::string(bytes.begin(), bytes.end()));
}

std::string listing(std::initializer_list<Rows> walk) {
    std::ostringstream text;
    for (const Rows& rows : walk) {
        for (int row = rows.first_row; row <= rows.last_row; ++row) {
            text << rows.order_position << ' ' << int{rows.pattern} << ' ' << row << '\n';
        }
    }
    return text.str();
}

TEST(StmPlayRows, FollowBreaksJumpsAndTheEndOfTheOrderList) {
    struct Case {
        const char* name;
        TestModule module;
        std::string expected_start;
    };
    TestModule no_end_marker = fast_song(1, {0});
    for (uint8_t entry = 0; entry < 128; ++entry) no_end_marker.order_entry(entry, 0);
    no_end_marker.cell(0, 0, 1, command(RowCommand::PATTERN_BREAK, 0));

    const Case cases[] = {
        {"a pattern break with parameter 0x20 goes to row 0, not 32, of the next entry",
         fast_song(3, {2, 0}).cell(2, 1, 1, command(RowCommand::PATTERN_BREAK, 0x20)),
         listing({{0, 2, 0, 1}, {1, 0, 0, 63}, {0, 2, 0, 1}, {1, 0, 0, 0}})},
        {"a position jump to 0 goes to row 0 of entry 0",
         fast_song(3, {1, 2}).cell(2, 4, 3, command(RowCommand::POSITION_JUMP, 0)),
         listing({{0, 1, 0, 63}, {1, 2, 0, 4}, {0, 1, 0, 63}, {1, 2, 0, 0}})},
        {"a position jump forward skips the entries between",
         fast_song(3, {2, 0, 1}).cell(2, 2, 2, command(RowCommand::POSITION_JUMP, 2)),
         listing({{0, 2, 0, 2}, {2, 1, 0, 63}, {0, 2, 0, 2}})},
        {"a position jump to an entry holding ORDER_END goes to entry 0",
         fast_song(2, {1, 0}).cell(1, 2, 0, command(RowCommand::POSITION_JUMP, 2)),
         listing({{0, 1, 0, 2}, {0, 1, 0, 2}, {0, 1, 0, 0}})},
        {"a position jump beyond the order list goes to entry 0",
         fast_song(2, {1, 0}).cell(1, 2, 0, command(RowCommand::POSITION_JUMP, 200)),
         listing({{0, 1, 0, 2}, {0, 1, 0, 2}, {0, 1, 0, 0}})},
        {"a jump and a break in one row go to row 0 of the jump's entry",
         fast_song(3, {0, 1, 2})
             .cell(0, 1, 1, command(RowCommand::POSITION_JUMP, 2))
             .cell(0, 1, 3, command(RowCommand::PATTERN_BREAK, 0)),
         listing({{0, 0, 0, 1}, {2, 2, 0, 63}, {0, 0, 0, 1}})},
        {"ORDER_END after the last entry wraps to entry 0", fast_song(3, {2, 1}),
         listing({{0, 2, 0, 63}, {1, 1, 0, 63}, {0, 2, 0, 63}})},
        {"an order list without ORDER_END wraps after entry 127", no_end_marker,
         [] {
             std::string text;
             for (int entry = 0; entry < 128; ++entry)
                 text += listing({{uint16_t(entry), 0, 0, 0}});
             return text + listing({{0, 0, 0, 0}, {1, 0, 0, 0}});
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchDirectory dir;
        write_module(dir / "song.stm", c.module);
        const testing::StmPlayRun run = testing::run_stmplay(
            {dir / "song.stm", "--rows", "--wav", dir / "out.wav", "--seconds", "1"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        ASSERT_GE(run.out.size(), c.expected_start.size());
        EXPECT_EQ(run.out.substr(0, c.expected_start.size()), c.expected_start);
    }
}

TEST(StmPlayRows, ListOnlyTheRowsDecodedInTheTimeGiven) {
    // Default speed: five ticks of 200 samples a row, the first decoded at the first sample.
    testing::ScratchDirectory dir;
    write_module(dir / "song.stm", TestModule(1).order({0}));
    const testing::StmPlayRun run = testing::run_stmplay(
        {dir / "song.stm", "--rows", "--wav", dir / "out.wav", "--seconds", "1"});
    EXPECT_EQ(run.status, 0);
    // 8007.9 samples: rows start at samples 0, 1000, ... 8000.
    EXPECT_EQ(run.out, listing({{0, 0, 0, 8}}));
}

}  // namespace
}  // namespace retrace
