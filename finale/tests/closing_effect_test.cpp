#include "finale/closing_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "platform/vga_ops.h"

namespace retrace::test {
namespace {

using Effect = ClosingEffect;
constexpr int SCREEN_ROWS = 200;
constexpr int TOTAL_FRAMES = 2 * Effect::EFFECT_STEPS;
constexpr uint8_t PAPER = Effect::PAPER_COLOUR;

using Row = std::array<uint8_t, Effect::ROW_BYTES>;

// The effect over a canvas and screen as the driver prepares them: paper margin, a picture whose
// first ten rows are paper and whose other rows all differ, paper trailer, screen all paper.
class ClosingEffectTest : public testing::Test {
  protected:
    ClosingEffectTest() {
        set_video_mode(machine, 0x13);
        auto& canvas = effect->canvas;
        std::fill(canvas.begin(), canvas.end(), PAPER);
        for (size_t row = Effect::CANVAS_MARGIN_ROWS + 10; row < Effect::TRAILER_OFFSET / 320;
             ++row) {
            for (size_t x = 0; x < 320; ++x) canvas[row * 320 + x] = (row * 3 + x * 7) & 0xFF;
        }
        machine.vram_fill(0, PAPER, 64000);
    }

    // Canvas row `row`; rows above the canvas are paper, as its margin is.
    Row canvas_row(int row) const {
        Row r;
        r.fill(PAPER);
        if (row >= 0) std::copy_n(&effect->canvas[size_t(row) * 320], 320, r.begin());
        return r;
    }
    // Screen row `y` as the CRTC start address shows it from the 64 KB ring.
    Row screen_row(int y) const {
        Row r;
        const uint16_t start = static_cast<uint16_t>(machine.vga().start_address() * 4 + y * 320);
        for (uint16_t x = 0; x < 320; ++x) {
            r[x] = const_cast<Vga&>(machine.vga()).read_memory(static_cast<uint16_t>(start + x));
        }
        return r;
    }
    // A reflection row: k paper pixels, then canvas row `row` cut short by k.
    Row reflection_row(int row, int k) const {
        const Row source = canvas_row(row);
        Row r;
        r.fill(PAPER);
        std::copy_n(source.begin(), 320 - k, r.begin() + k);
        return r;
    }

    // The whole screen after frame `frame` (from 1): the revealed lines up to row 170, the
    // reflection of the last step at 172, and on half frames the next step's one row lower.
    std::vector<Row> expected_screen(int frame) const {
        const int steps = frame / 2;
        const int line = Effect::CANVAS_MARGIN_ROWS - 1 + steps;  // at row 170
        std::vector<Row> rows;
        for (int y = 0; y <= 170; ++y) rows.push_back(canvas_row(line - (170 - y)));
        rows.push_back(canvas_row(line - 1));  // the previous step's reflection, first row
        if (frame % 2 == 0) {
            for (int k = 0; rows.size() < SCREEN_ROWS; ++k)
                rows.push_back(reflection_row(line - 2 * k, k));
        } else {
            rows.push_back(canvas_row(line));
            for (int k = 0; rows.size() < SCREEN_ROWS; ++k) {
                rows.push_back(reflection_row(line + 1 - 2 * k, k));
            }
        }
        return rows;
    }

    Machine machine;
    std::unique_ptr<Effect> effect = std::make_unique<Effect>(machine);
};

TEST_F(ClosingEffectTest, FirstFrameLeavesTheScreenUniformlyPaper) {
    effect->effect_frame();
    for (int y = 0; y < SCREEN_ROWS; ++y) {
        const Row row = screen_row(y);
        ASSERT_TRUE(std::all_of(row.begin(), row.end(), [](uint8_t c) { return c == PAPER; }))
            << "screen row " << y;
    }
}

// Covers the wraps of reveal_offset (after 35 steps) and display_start (after 820 steps): the
// new line is always at row 170 with the lines before it above and the slanted reflection below.
TEST_F(ClosingEffectTest, EveryFrameShowsTheNewLineAtRow170AndItsReflectionBelow) {
    for (int frame = 1; frame <= TOTAL_FRAMES; ++frame) {
        effect->effect_frame();
        ASSERT_EQ(machine.vga().start_address(),
                  static_cast<uint16_t>(std::max(frame / 2 - 1, 0) * 80))
            << "frame " << frame;
        const std::vector<Row> expected = expected_screen(frame);
        for (int y = 0; y < SCREEN_ROWS; ++y) {
            ASSERT_EQ(screen_row(y), expected[y]) << "frame " << frame << ", screen row " << y;
        }
    }
}

TEST_F(ClosingEffectTest, PictureFirstRowShowsAtRow170OnFrame2) {
    effect->effect_frame();
    effect->effect_frame();
    EXPECT_EQ(screen_row(170), canvas_row(Effect::CANVAS_MARGIN_ROWS));
}

TEST_F(ClosingEffectTest, EndsOnTheFrameOfTheLastStep) {
    for (int frame = 1; frame < TOTAL_FRAMES; ++frame) {
        effect->effect_frame();
        ASSERT_EQ(effect->exit_flag, 0) << "frame " << frame;
    }
    effect->effect_frame();
    EXPECT_EQ(effect->exit_flag, 1);
    EXPECT_EQ(effect->lines_left, 0);
    EXPECT_EQ(effect->effect_line, Effect::CANVAS_MARGIN_ROWS + Effect::EFFECT_STEPS);
}

// The DAC shows the palette as it was before the last lowering: the first fade step shows it
// unchanged, the last with every component lowered by 59; components stop at 0.
TEST_F(ClosingEffectTest, FadeShowsThePaletteOneLoweringBehindOverTheLast60Steps) {
    std::array<uint8_t, 768> initial;
    for (size_t i = 0; i < initial.size(); ++i) initial[i] = static_cast<uint8_t>((i * 5) % 64);
    effect->palette_area = initial;
    const std::array<uint8_t, 768> untouched{};
    load_dac(machine, 0, untouched);

    const auto lowered = [&](int by) {
        std::array<uint8_t, 768> p;
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = static_cast<uint8_t>(std::max(initial[i] - by, 0));
        return p;
    };
    for (int step = 1; step <= Effect::EFFECT_STEPS; ++step) {
        effect->effect_frame();  // half frame: no fade
        effect->effect_frame();
        const int fade = step - (Effect::EFFECT_STEPS - Effect::FADE_STEPS);
        if (fade <= 0) {
            ASSERT_EQ(machine.vga().dac(), untouched) << "step " << step;
        } else {
            ASSERT_EQ(machine.vga().dac(), lowered(fade - 1)) << "step " << step;
            ASSERT_EQ(effect->palette_area, lowered(fade)) << "step " << step;
        }
    }
}

}  // namespace
}  // namespace retrace::test
