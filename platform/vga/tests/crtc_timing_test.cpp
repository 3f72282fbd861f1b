#include "platform/vga/crtc_timing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/vga/tests/vga_test_support.h"

namespace retrace {
namespace {

using vga_testing::RegisterWrites;
using vga_testing::TABLE_480;
using vga_testing::TABLE_570;

struct Case {
    const char* what;
    RegisterWrites writes;  // on top of the mode 0x13 values
    uint8_t clocking_mode;
    uint8_t misc_output;
    uint32_t total_lines;
    uint32_t dots_per_line;
    uint64_t dot_hz;
    uint32_t displayed_lines;
    uint32_t first_displayed;
    std::vector<uint32_t> retrace_lines;
};

TEST(CrtcTiming, LinesFollowTheCounterComparisons) {
    const Case cases[] = {
        {"mode 0x13", {}, 0x01, 0x63, 449, 800, 25'175'000, 400, 0, {412, 413}},
        {"480-line table", TABLE_480, 0x01, 0xE7, 527, 896, 28'322'000, 480, 0, {490, 491}},
        {"570-line table: display end and blanking beyond the total",
         TABLE_570,
         0x01,
         0xE7,
         594,
         896,
         28'322'000,
         578,
         0,
         {511, 512, 513, 514, 515, 516, 517, 518, 519, 520, 521, 522, 523, 524, 525, 526}},
        {"retrace running over the frame end",
         {{0x10, 0xBF}, {0x11, 0x82}},
         0x01,
         0x63,
         449,
         800,
         25'175'000,
         398,
         2,
         {0, 1, 447, 448}},
        {"retrace start beyond the total",
         {{0x10, 0xFF}},
         0x01,
         0x63,
         449,
         800,
         25'175'000,
         400,
         0,
         {}},
        {"blanking carried into the next frame",
         {{0x15, 0xB8}, {0x16, 0x05}},
         0x01,
         0x63,
         449,
         800,
         25'175'000,
         395,
         5,
         {412, 413}},
        {"9-dot characters", {}, 0x00, 0x63, 449, 900, 25'175'000, 400, 0, {412, 413}},
    };
    for (const Case& c : cases) {
        Scheduler scheduler;
        Vga vga(scheduler);
        vga.set_mode(0x13);
        std::array<uint8_t, 25> crtc;
        for (uint8_t i = 0; i < crtc.size(); ++i) crtc[i] = vga.crtc(i);
        for (const auto& [index, value] : c.writes) crtc[index] = value;
        const CrtcTiming t = CrtcTiming::from_registers(crtc, c.clocking_mode, c.misc_output);
        EXPECT_EQ(t.total_lines, c.total_lines) << c.what;
        EXPECT_EQ(t.dots_per_line, c.dots_per_line) << c.what;
        EXPECT_EQ(t.dot_hz, c.dot_hz) << c.what;
        std::vector<uint32_t> retrace;
        uint32_t displayed = 0, first_displayed = t.total_lines;
        for (uint32_t line = 0; line < t.total_lines; ++line) {
            if (t.line_flags[line] & CrtcTiming::RETRACE) retrace.push_back(line);
            if (t.line_flags[line] & CrtcTiming::DISPLAYED) {
                ++displayed;
                first_displayed = std::min(first_displayed, line);
            }
        }
        EXPECT_EQ(displayed, c.displayed_lines) << c.what;
        EXPECT_EQ(first_displayed, c.first_displayed) << c.what;
        EXPECT_EQ(retrace, c.retrace_lines) << c.what;
        EXPECT_EQ(t.has_retrace(), !c.retrace_lines.empty()) << c.what;
    }
}

}  // namespace
}  // namespace retrace
