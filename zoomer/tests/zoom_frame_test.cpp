#include <gtest/gtest.h>

#include <memory>

#include "platform/vga_ops.h"
#include "zoomer/zoomer.h"

namespace retrace::test {
namespace {

// Every picture line different from every other; no line repeats its neighbour's pixels.
uint8_t pattern(size_t x, size_t y) {
    return static_cast<uint8_t>(x + 3 * y);
}

class ZoomFrame : public testing::Test {
  protected:
    void SetUp() override {
        set_video_mode(machine, 0x13);
        for (size_t i = 0; i < Zoomer::PICTURE_SIZE; ++i) {
            zoomer->picture_buffer[i] = pattern(i % 320, i / 320);
        }
    }
    // The picture line that screen row `row` shows, or -1 when it shows none.
    int line_on_row(uint16_t row) {
        Vga& vga = machine.vga();
        // The first pixel names the line (171 is the inverse of 3 modulo 256).
        const size_t line = static_cast<uint8_t>(vga.read_memory(row * 320) * 171);
        if (line >= 200) return -1;
        for (uint16_t x = 0; x < 320; ++x) {
            if (vga.read_memory(static_cast<uint16_t>(row * 320 + x)) != pattern(x, line))
                return -1;
        }
        return static_cast<int>(line);
    }

    Machine machine;
    std::unique_ptr<Zoomer> zoomer = std::make_unique<Zoomer>(machine, std::span<const uint8_t>{});
};

class ZoomFrameFactor : public ZoomFrame, public testing::WithParamInterface<uint16_t> {};

TEST_P(ZoomFrameFactor, ScreenRowShowsPictureLineRowDividedByFactor) {
    const uint16_t factor = GetParam();
    zoomer->draw_zoom_frame(factor);
    for (uint16_t row = 0; row < 200; ++row) EXPECT_EQ(line_on_row(row), row / factor) << row;
}

INSTANTIATE_TEST_SUITE_P(Factors, ZoomFrameFactor, testing::Values(1, 2, 3, 7, 199, 200),
                         testing::PrintToStringParamName());

TEST_F(ZoomFrame, FactorThreeShowsLines0To66WithLine66OnTheLastTwoRowsOnly) {
    zoomer->draw_zoom_frame(3);
    EXPECT_EQ(line_on_row(0), 0);
    EXPECT_EQ(line_on_row(197), 65);
    EXPECT_EQ(line_on_row(198), 66);
    EXPECT_EQ(line_on_row(199), 66);
}

TEST_F(ZoomFrame, CopiesLinesAsWordsWithoutWaitingForTheRetrace) {
    const Tick start = machine.now();
    zoomer->draw_zoom_frame(5);
    EXPECT_EQ(machine.now() - start, 200 * 160 * Tick{machine.profile().vram_word_write});
}

}  // namespace
}  // namespace retrace::test
