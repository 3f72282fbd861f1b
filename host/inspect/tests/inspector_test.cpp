// The inspector's figures against the machine and the programs at known moments, and the
// promise that looking changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "greetings/tests/greetings_run.h"
#include "host/inspect/inspector.h"
#include "host/inspect/panel_painter.h"
#include "host/tests/host_runner.h"
#include "host/tests/test_files.h"

namespace retrace::test {
namespace {

// Takes the inspector's view at every retrace from `from` on, and hands it to `seen` at once,
// while the machine stands at that retrace.
class CaptureFrom : public MachineObserver {
  public:
    using Seen = std::function<void(const InspectorView&)>;
    CaptureFrom(Machine& machine, Tick from, Seen seen)
        : inspector_(machine), from_(from), seen_(std::move(seen)) {}

    void on_vertical_retrace(Tick when) override {
        if (when >= from_) seen_(inspector_.capture(when));
    }
    void on_sound_byte(Tick when, uint8_t value) override { inspector_.sound_byte(when, value); }

  private:
    Inspector inspector_;
    Tick from_;
    Seen seen_;
};

class InspectedGreetings : public GreetingsRun {
  protected:
    // Runs greetings with the 360x570 choice from its start to `to` seconds, showing `seen`
    // every view from `from` seconds on.
    void watch(double from, double to, CaptureFrom::Seen seen) {
        capture.emplace(machine, seconds_to_ticks(from), std::move(seen));
        machine.set_observer(&*capture);
        type("1:1");
        run_until(to);
    }
    // The view at the first retrace at or after `seconds`, where the start address that the
    // frame took at its top is still the register's: the sway writes the next one later.
    InspectorView capture_at(double seconds) {
        std::optional<InspectorView> first;
        watch(seconds, seconds + 0.05, [this, &first](const InspectorView& view) {
            if (first) return;
            first = view;
            EXPECT_EQ(view.start_address, machine.vga().start_address());
        });
        EXPECT_TRUE(first);
        return first.value_or(InspectorView{});
    }
    std::optional<CaptureFrom> capture;
};

TEST_F(InspectedGreetings, ShowsTheTallModeItsTimingAndThePaletteOnDisplay) {
    const InspectorView view = capture_at(12);
    EXPECT_EQ(view.width, 360);
    EXPECT_EQ(view.height, 578);
    EXPECT_NEAR(view.refresh_hz, HZ_570, 0.005);
    EXPECT_NEAR(view.refresh_hz, 53.21, 0.005);
    EXPECT_FALSE(view.chain_4);
    EXPECT_FALSE(view.text_mode);
    EXPECT_EQ(view.offset, 45);
    EXPECT_EQ(view.memory_quads_per_row, 90);
    EXPECT_EQ(view.memory_offsets / view.memory_quads_per_row, 728);
    // The mixer's 8 kHz interrupt, and the share of time it takes.
    EXPECT_NEAR(view.interrupts_per_second[0], 8008, 40);
    EXPECT_GT(view.handler_share, 0.01);
    EXPECT_LT(view.handler_share, 0.5);
    EXPECT_EQ(view.sound_device, SoundDevice::SOUND_BLASTER);
    EXPECT_GT(view.scope.size(), 300u);  // 40 ms at 8 kHz
}

TEST_F(InspectedGreetings, ShowsThePaletteAndMarksItsUploadsOutsideTheDisplay) {
    // Each frame of the effect uploads the picture colours just after the retrace begins: the
    // writes fall on lines that are not displayed and mark the picture's entries.
    int frames_with_writes = 0;
    watch(2, 12, [this, &frames_with_writes](const InspectorView& view) {
        EXPECT_EQ(view.dac, machine.vga().dac());
        if (view.dac_writes == 0) return;
        ++frames_with_writes;
        for (size_t line = 0; line < view.line_marks.size(); ++line) {
            if (!(view.line_marks[line] & InspectorView::DAC_WRITE)) continue;
            EXPECT_FALSE(view.line_marks[line] & InspectorView::DISPLAYED) << "line " << line;
        }
        for (int entry = 0; entry < 256; ++entry) {
            if (view.dac_changed.test(entry)) {
                EXPECT_EQ(entry % 16, 0) << "entry " << entry;
            }
        }
    });
    EXPECT_GT(frames_with_writes, 100);
}

TEST_F(InspectedGreetings, ShowsThePlayersPositionAndChannels) {
    int seen = 0;
    watch(20, 22, [this, &seen](const InspectorView& view) {
        ASSERT_TRUE(view.music);
        ++seen;
        // The status is the player's own at the retrace: the order of the row decoded last
        // (order_position may have moved on past it) and each channel's note and volume.
        const PlayerEngine& player = greetings.player;
        EXPECT_LE(player.state.order_position - view.music->order, 1);
        for (int c = 0; c < MusicStatus::CHANNELS; ++c) {
            EXPECT_EQ(view.music->channels[c].volume, player.voices[c].mixer.volume) << c;
            EXPECT_EQ(view.music->channels[c].note, player.channels[c].note) << c;
        }
    });
    EXPECT_GT(seen, 100);
}

// From frame to frame the painter repaints only the parts that changed: its panel stays the one
// painted from scratch, and every pixel that differs from the last panel lies in a changed area.
TEST_F(InspectedGreetings, PaintsOnlyWhatChangedAndStaysTheSameAsFromScratch) {
    PanelPainter painter;
    Frame picture, before, fresh;
    int frames = 0, partly = 0;
    watch(0.5, 3.5, [&](const InspectorView& view) {
        machine.vga().scan_out(picture);
        const std::vector<Rect> changed = painter.paint(view, &picture);
        const Frame& panel = painter.frame();
        paint_inspected_frame(view, picture, fresh);
        ASSERT_EQ(panel.rgb, fresh.rgb) << "at " << view.seconds << " s";
        if (frames++ > 0) {
            size_t area = 0;
            for (const Rect& rect : changed) area += static_cast<size_t>(rect.width) * rect.height;
            if (area < static_cast<size_t>(panel.width) * panel.height / 2) ++partly;
            for (int y = 0; y < panel.height; ++y) {
                for (int x = 0; x < panel.width; ++x) {
                    const size_t at = (static_cast<size_t>(y) * panel.width + x) * 3;
                    if (std::equal(&panel.rgb[at], &panel.rgb[at + 3], &before.rgb[at])) continue;
                    ASSERT_TRUE(std::any_of(changed.begin(), changed.end(),
                                            [x, y](const Rect& r) {
                                                return x >= r.x && y >= r.y && x < r.x + r.width &&
                                                       y < r.y + r.height;
                                            }))
                        << x << "," << y << " changed outside the areas at " << view.seconds;
                }
            }
        }
        before = panel;
    });
    EXPECT_GT(frames, 150);
    EXPECT_GT(partly, 10);
}

TEST(Inspector, LooksWithoutChangingTheRun) {
    const testing::ScratchDirectory files;
    auto run = [&files](const std::string& name, bool inspect) {
        std::vector<std::string> args{"--headless",
                                      "--keys",
                                      "1:2,6:space",
                                      "--wav",
                                      files / (name + ".wav"),
                                      "--report",
                                      files / (name + ".json"),
                                      "--shot",
                                      "4:" + files / (name + ".png")};
        if (inspect) args.push_back("--inspect");
        EXPECT_EQ(testing::run_host(GREETINGS_PROGRAM, args).status, 0);
    };
    run("plain", false);
    run("inspected", true);
    using testing::read_bytes;
    EXPECT_EQ(read_bytes(files / "plain.wav"), read_bytes(files / "inspected.wav"));
    EXPECT_EQ(read_bytes(files / "plain.json"), read_bytes(files / "inspected.json"));
    EXPECT_NE(read_bytes(files / "plain.png"), read_bytes(files / "inspected.png"));
}

// Text memory is drawn as cells: a full block all ink, a blank all paper, each in the colours
// its attribute picks through the text colours; a letter has both.
TEST(PanelPainter, DrawsTextMemoryAsCellsInTheirAttributesColours) {
    InspectorView view;
    view.text_mode = true;
    view.width = 720;
    view.memory_quads_per_row = 80;
    view.memory_offsets = 0x10000;
    view.memory_rows_shown = 25;
    view.start_address = 160;  // the screen starts at the third row of cells
    for (int c = 0; c < 16; ++c) {
        view.text_colours[c] = static_cast<uint8_t>(c + 16);
        view.dac[(c + 16) * 3] = static_cast<uint8_t>(c);
    }
    view.planes.assign(4 * Vga::PLANE_SIZE, 0);
    const std::array<uint8_t, 3> characters = {0xDB, ' ', 'A'};
    for (size_t cell = 0; cell < characters.size(); ++cell) {
        view.planes[cell] = characters[cell];
        view.planes[Vga::PLANE_SIZE + cell] = 0x1E;  // yellow on blue
    }
    uint8_t* font = &view.planes[Vga::FONT_PLANE * Vga::PLANE_SIZE];
    std::fill_n(font + 0xDB * Vga::FONT_GLYPH_STRIDE, 16, 0xFF);
    std::fill_n(font + 'A' * Vga::FONT_GLYPH_STRIDE + 4, 8, 0xC0);  // a stroke down the left

    Frame picture{.width = 320, .height = 200, .rgb = std::vector<uint8_t>(320 * 200 * 3)};
    Frame panel;
    paint_inspected_frame(view, picture, panel);
    auto red_at = [&panel](int cell, int x, int y) {
        return panel
            .rgb[(static_cast<size_t>(y) * panel.width + PanelLayout::MEMORY_X + cell * 4 + x) * 3];
    };
    const uint8_t ink = 0x0E << 2, paper = 0x01 << 2;  // 6-bit components made 8-bit
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(red_at(0, x, y), ink) << x << "," << y;
            EXPECT_EQ(red_at(1, x, y), paper) << x << "," << y;
        }
    }
    EXPECT_EQ(red_at(2, 0, 1), ink);
    EXPECT_EQ(red_at(2, 3, 1), paper);
    // The outline of the screen's part runs along the top of its first row.
    EXPECT_EQ(panel.rgb[(static_cast<size_t>(6) * panel.width + PanelLayout::MEMORY_X) * 3], 255);
}

// Rows wider than the memory column leave the column's lower bands below the last memory row:
// those show no memory, read none, and a change in the last row repaints only its band.
TEST(PanelPainter, KeepsWideRowsInsideVideoMemory) {
    InspectorView view;
    view.width = 640;
    view.memory_quads_per_row = 160;
    view.memory_offsets = 0x10000;  // 409 rows of 160 offsets
    view.memory_rows_shown = 200;
    view.planes.assign(4 * Vga::PLANE_SIZE, 0);
    PanelPainter painter;
    painter.paint(view, nullptr);
    view.planes[3 * Vga::PLANE_SIZE + 408 * 160] = 1;
    const std::vector<Rect> changed = painter.paint(view, nullptr);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].x, PanelLayout::MEMORY_X);
    EXPECT_LE(changed[0].y, 408);
    EXPECT_GT(changed[0].y + changed[0].height, 408);
}

}  // namespace
}  // namespace retrace::test
