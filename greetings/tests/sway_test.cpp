#include <cstdlib>
#include <string>

#include "greetings/tests/greetings_run.h"

namespace retrace::test {
namespace {

// The first pass that saw order position 2 and started the sway.
size_t sway_start(const std::vector<Pass>& passes) {
    for (size_t i = 0; i < passes.size(); ++i) {
        if (passes[i].sway_active) return i;
    }
    ADD_FAILURE() << "the sway never started";
    return passes.size();
}

struct FirstSwayCase {
    const char* name;
    const char* script;
    uint8_t start_row, first_index, first_row, max_row;
};
void PrintTo(const FirstSwayCase& c, std::ostream* out) {
    *out << c.name;
}

class FirstSway : public GreetingsRun, public testing::WithParamInterface<FirstSwayCase> {};

TEST_P(FirstSway, StartsInTheFrameAfterOrderPosition2AndMovesAtMostTwoLines) {
    const FirstSwayCase& c = GetParam();
    type(c.script);
    run_until(24);
    const size_t a = sway_start(passes());
    ASSERT_LT(a + 300, passes().size());

    for (size_t i = 0; i < a; ++i) EXPECT_NE(passes()[i].order_position, 2) << "pass " << i;
    EXPECT_EQ(passes()[a].order_position, 2);
    for (size_t i = 0; i <= a; ++i) {
        ASSERT_EQ(passes()[i].sway_row, c.start_row);
        ASSERT_EQ(passes()[i].start_address, c.start_row * Greetings::LINE_BYTES);
    }
    EXPECT_EQ(passes()[a + 1].sway_index, c.first_index);
    EXPECT_EQ(passes()[a + 1].sway_row, c.first_row);

    // The column is drawn after the sway has moved the start line, so it stays in place.
    for (size_t i = 0; i < passes().size(); ++i) {
        ASSERT_TRUE(passes()[i].column_at_its_lines) << "pass " << i << ", sway started at " << a;
    }
    for (size_t i = a + 1; i < passes().size(); ++i) {
        const Pass& pass = passes()[i];
        ASSERT_EQ(pass.start_address, pass.sway_row * Greetings::LINE_BYTES);
        ASSERT_LE(pass.sway_row, c.max_row);
        if (i > a + 1) {
            ASSERT_LE(std::abs(pass.sway_row - passes()[i - 1].sway_row), 2) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, FirstSway,
                         testing::Values(FirstSwayCase{"Default", "0.5:1", 40, 12, 41, 63},
                                         FirstSwayCase{"KeyTwo", "0.5:2", 70, 11, 81, 127}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lingering at the title past order position 2: the sway waits until the song has wrapped
// and reaches it again.
TEST_F(GreetingsRun, SwayWaitsForTheSongToWrapWhenTheTitleOutlastedOrderPosition2) {
    type("40:1");
    run_until(150);  // the song wraps at about 126 s and is back at 2 at 142 s
    ASSERT_FALSE(passes().empty());
    EXPECT_GT(passes().front().order_position, 2);
    const size_t a = sway_start(passes());
    ASSERT_LT(a, passes().size());
    bool wrapped = false;
    for (size_t i = 0; i < a; ++i) wrapped = wrapped || passes()[i].order_position < 2;
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(passes()[a].order_position, 2);
    EXPECT_GT(ticks_to_seconds(passes()[a].when), 100);
}

TEST(SwayStep, OnlyOrderPosition2StartsTheSwayInTheNextFrame) {
    Machine machine;
    Greetings greetings(machine, embedded_greetings_data());
    for (uint16_t position : {0, 1, 3, 15, 0}) {
        greetings.player.state.order_position = position;
        greetings.sway_step();
        ASSERT_EQ(greetings.sway_active, 0) << "order position " << position;
    }
    greetings.player.state.order_position = 2;
    greetings.sway_step();
    EXPECT_EQ(greetings.sway_active, 1);
    EXPECT_EQ(greetings.sway_index, 10);
    EXPECT_EQ(greetings.display_settings.sway_row, 40);
    greetings.player.state.order_position = 3;  // the sway never stops
    greetings.sway_step();
    EXPECT_EQ(greetings.sway_index, 12);
    EXPECT_EQ(greetings.display_settings.sway_row, 41);
    EXPECT_EQ(machine.vga().start_address(), 41 * Greetings::LINE_BYTES);
}

}  // namespace
}  // namespace retrace::test
