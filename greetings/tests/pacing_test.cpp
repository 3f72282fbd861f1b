// With the mixer running on the default machine profile, the title fade and the frame loop
// make one pass per display frame: 70 Hz in mode 0x13, and the rates of both tweaked modes.
#include <string>

#include "greetings/tests/greetings_run.h"

namespace retrace::test {
namespace {

class Pacing : public GreetingsRun, public testing::WithParamInterface<const char*> {};

TEST_P(Pacing, OnePassPerDisplayFrame) {
    type(std::string("0.5:") + GetParam());
    run_until(20);  // the sway, with its busy delay, runs from about 16 s

    // Title fade: at every retrace the DAC shows the previous pass's load, one level lower. The
    // last pass's load of zeros is followed by the mode set within the same frame.
    const auto& title_palette = embedded_greetings_data().title_palette;
    const uint8_t top = *std::max_element(title_palette.begin(), title_palette.end());
    const auto& seen = watch.dac_max;
    const auto first_darker =
        std::find_if(seen.begin(), seen.end(), [top](uint8_t v) { return v < top; });
    ASSERT_GE(seen.end() - first_darker, top);
    for (int level = top - 1; level >= 1; --level) {
        ASSERT_EQ(first_darker[top - 1 - level], level) << "level " << level;
    }

    // Frame loop: consecutive passes one retrace apart, sway included.
    ASSERT_GT(passes().size(), 900u);
    ASSERT_TRUE(passes().back().sway_active);
    for (size_t i = 1; i < passes().size(); ++i) {
        ASSERT_EQ(passes()[i].frame, passes()[i - 1].frame + 1) << "pass " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Pacing, testing::Values("1", "2"), [](const auto& info) {
    return std::string(info.param) == "1" ? "Mode570" : "Mode480";
});

}  // namespace
}  // namespace retrace::test
