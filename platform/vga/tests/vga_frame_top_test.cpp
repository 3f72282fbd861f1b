// What a frame takes at its top: the start address once, the DAC as the beam meets it, so
// that DAC writes made while a frame is on display show from the scan line the beam was on.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/machine.h"
#include "platform/vga/tests/vga_test_support.h"

namespace retrace {
namespace {

using namespace vga_testing;
using Rgb = std::array<uint8_t, 3>;

CrtcTiming timing_of(const Vga& vga) {
    std::array<uint8_t, 25> crtc{};
    for (size_t i = 0; i < crtc.size(); ++i) crtc[i] = vga.crtc(static_cast<uint8_t>(i));
    return CrtcTiming::from_registers(crtc, vga.sequencer(1), vga.misc_output());
}

// A few dots into scan line `line` of frame `frame`, for a mode set at tick 0.
Tick tick_of_line(const Vga& vga, uint64_t frame, uint32_t line) {
    const CrtcTiming timing = timing_of(vga);
    return tick_of_dot(frame * timing.frame_dots + uint64_t{line} * timing.dots_per_line + 8,
                       timing.dot_hz);
}

void write_dac_entry(Vga& vga, uint8_t entry, const Rgb& six_bit) {
    vga.write_port(DAC_WRITE_INDEX, entry);
    for (uint8_t component : six_bit) vga.write_port(DAC_DATA, component);
}

// The colour of the first pixel of each row of the frame on display.
std::vector<Rgb> row_colours(const Vga& vga) {
    Frame frame;
    vga.scan_out(frame);
    std::vector<Rgb> colours(static_cast<size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* rgb = &frame.rgb[static_cast<size_t>(y) * frame.width * 3];
        colours[y] = {rgb[0], rgb[1], rgb[2]};
    }
    return colours;
}

// The text cursor sits in the first column after a mode set; these tests look at that column.
void hide_cursor(Vga& vga) {
    write_indexed(vga, CRTC, 0x0A, 0x20);
}

constexpr Rgb BLACK_8 = {0, 0, 0};
constexpr Rgb RED_8 = {255, 0, 0};

// Entry 0 (every pixel of a cleared mode 0x13 screen, the background of a blank text screen)
// turns red on one scan line; the rows drawn from that line on are red, those above black,
// and the frame after is red throughout.
TEST(VgaFrameTop, DacWriteShowsFromTheBeamLineOn) {
    struct Case {
        uint8_t mode;
        uint32_t line;  // scan line of the write
        int first_red;  // first red row of the frame (its height: none)
    };
    // Mode 0x13 doubles each of its 200 rows over two of the 400 lines: a row shows the DAC as
    // its first line began. Lines 400 on are blanking and retrace: the next frame's.
    const Case cases[] = {{0x13, 0, 0},     {0x13, 100, 50},  {0x13, 101, 51}, {0x13, 399, 200},
                          {0x13, 400, 200}, {0x13, 420, 200}, {0x03, 0, 0},    {0x03, 123, 123},
                          {0x03, 399, 399}, {0x03, 410, 400}};
    for (const Case& c : cases) {
        Machine machine;
        Vga& vga = machine.vga();
        vga.set_mode(c.mode);
        hide_cursor(vga);
        write_dac_entry(vga, 0, {0, 0, 0});  // before the frame: text mode's 0 is black too
        machine.advance_to(tick_of_line(vga, 1, c.line));
        write_dac_entry(vga, 0, {63, 0, 0});
        const std::vector<Rgb> rows = row_colours(vga);
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            ASSERT_EQ(rows[y], y < c.first_red ? BLACK_8 : RED_8)
                << "mode " << int(c.mode) << ", write on line " << c.line << ", row " << y;
        }
        machine.advance_to(tick_of_line(vga, 2, 0));
        for (const Rgb& row : row_colours(vga)) ASSERT_EQ(row, RED_8) << "the frame after";
    }
}

// The loading flicker: colour 0 red, then black again a few lines later, leaves a thin red
// band across the text screen; many such pairs in one frame each leave their own.
TEST(VgaFrameTop, RedThenBlackDrawsABandForEachPair) {
    Machine machine;
    Vga& vga = machine.vga();
    vga.set_mode(0x03);
    hide_cursor(vga);
    const std::array<std::pair<uint32_t, uint32_t>, 3> bands = {{{40, 42}, {200, 203}, {398, 440}}};
    for (const auto& [red, black] : bands) {
        machine.advance_to(tick_of_line(vga, 1, red));
        write_dac_entry(vga, 0, {63, 0, 0});
        machine.advance_to(tick_of_line(vga, 1, black));
        write_dac_entry(vga, 0, {0, 0, 0});
    }
    const std::vector<Rgb> rows = row_colours(vga);
    ASSERT_EQ(rows.size(), 400u);
    for (uint32_t y = 0; y < rows.size(); ++y) {
        bool in_band = false;
        for (const auto& [red, black] : bands) in_band |= y >= red && y < black;
        ASSERT_EQ(rows[y], in_band ? RED_8 : BLACK_8) << "row " << y;
    }
}

// The start address shows whole frames: a write while a frame is shown, or in its blanking,
// takes effect at the next frame's top.
TEST(VgaFrameTop, StartAddressIsTakenOnceAFrameBeforeItsFirstLine) {
    Machine machine;
    Vga& vga = machine.vga();
    set_patterned_mode_13(vga);
    const auto start_shown = [&vga] {
        Frame frame;
        vga.scan_out(frame);
        return dac_entry_at(frame, 0, 0);
    };
    const auto set_start = [&vga](uint16_t start) {
        write_indexed(vga, CRTC, 0x0C, start >> 8);
        write_indexed(vga, CRTC, 0x0D, start & 0xFF);
    };
    machine.advance_to(tick_of_line(vga, 1, 100));
    set_start(0x0100);
    machine.advance_to(tick_of_line(vga, 1, 300));
    EXPECT_EQ(start_shown(), pattern(0)) << "written during the display";
    machine.advance_to(tick_of_line(vga, 2, 0));
    EXPECT_EQ(start_shown(), pattern(0x0400));
    machine.advance_to(tick_of_line(vga, 2, 420));
    set_start(0x0200);
    EXPECT_EQ(start_shown(), pattern(0x0400)) << "written during the retrace";
    machine.advance_to(tick_of_line(vga, 3, 10));
    EXPECT_EQ(start_shown(), pattern(0x0800));
}

}  // namespace
}  // namespace retrace
