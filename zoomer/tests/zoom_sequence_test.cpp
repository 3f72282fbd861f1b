#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "zoomer/tests/pcx_fixtures.h"
#include "zoomer/zoomer.h"

namespace retrace::test {
namespace {

constexpr uint8_t SPACE = 0x39;
constexpr uint8_t RELEASE = 0x80;
constexpr Tick KEY_HELD = MASTER_HZ / 20;

struct DrawnFrame {
    uint16_t factor;
    Tick start;
};

// Records every frame the program draws, with the virtual time at which it starts.
class RecordingZoomer : public Zoomer {
  public:
    RecordingZoomer(Machine& machine, std::span<const uint8_t> file)
        : Zoomer(machine, file), machine_(machine) {}

    void draw_zoom_frame(uint16_t factor) override {
        frames.push_back({factor, machine_.now()});
        if (before_frame) before_frame();
        Zoomer::draw_zoom_frame(factor);
    }

    std::vector<DrawnFrame> frames;
    std::function<void()> before_frame;

  private:
    Machine& machine_;
};

std::vector<uint8_t> one_colour_picture() {
    std::vector<uint8_t> stream;
    append_runs(stream, 64000, 0x11);
    stream.push_back(0x0C);
    return pcx_file(stream, test_palette());
}

class ZoomSequence : public testing::Test {
  protected:
    void type_space(Tick when) {
        machine.keyboard().type(when, SPACE);
        machine.keyboard().type(when + KEY_HELD, SPACE | RELEASE);
    }
    // Types Space while the zoom-out frame at `factor` is being drawn.
    void type_space_during_zoom_out_frame(uint16_t factor) {
        zoomer->before_frame = [this, factor] {
            if (zoomer->frames.size() == size_t{201} - factor) type_space(machine.now() + 1000);
        };
    }
    void run_to_the_end() {
        EXPECT_THROW(zoomer->run(), ProgramTerminated);
        EXPECT_EQ(machine.vga().bios_mode_in_registers(), 0x03);
    }
    std::vector<uint16_t> factors() const {
        std::vector<uint16_t> f;
        for (const DrawnFrame& frame : zoomer->frames) f.push_back(frame.factor);
        return f;
    }

    const std::vector<uint8_t> file = one_colour_picture();
    Machine machine;
    std::unique_ptr<RecordingZoomer> zoomer = std::make_unique<RecordingZoomer>(machine, file);
};

// from, from - 1, ..., to (or upwards when to > from).
std::vector<uint16_t> range(int from, int to) {
    std::vector<uint16_t> r;
    for (int f = from;; f += from < to ? 1 : -1) {
        r.push_back(static_cast<uint16_t>(f));
        if (f == to) return r;
    }
}

std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(ZoomSequence, KeyWaitingAtStartGivesOneFrameAt200EachWay) {
    type_space(0);
    run_to_the_end();
    EXPECT_EQ(factors(), (std::vector<uint16_t>{200, 200}));
}

class KeyDuringZoomOut : public ZoomSequence, public testing::WithParamInterface<uint16_t> {};

TEST_P(KeyDuringZoomOut, ZoomInRepeatsTheLastFactorAndRisesTo199) {
    const uint16_t k = GetParam();
    type_space_during_zoom_out_frame(k);
    run_to_the_end();
    EXPECT_EQ(factors(),
              k == 200 ? range(200, 200) + range(200, 200) : range(200, k) + range(k, 199));
}

INSTANTIATE_TEST_SUITE_P(Factors, KeyDuringZoomOut, testing::Values(200, 199, 57, 2, 1),
                         testing::PrintToStringParamName());

TEST_F(ZoomSequence, KeyDuringTheHoldZoomsInFromFactor1) {
    type_space(seconds_to_ticks(10));
    run_to_the_end();
    EXPECT_EQ(factors(), range(200, 1) + range(1, 199));
    // The hold polls without pause: the zoom-in starts as soon as the key is in the buffer.
    EXPECT_GE(zoomer->frames[200].start, seconds_to_ticks(10));
    EXPECT_LT(zoomer->frames[200].start, seconds_to_ticks(10) + 200);
}

// Marks the whole screen at the first retrace of the hold.
class HoldMarker : public MachineObserver {
  public:
    static constexpr uint8_t MARK = 0xA5;
    HoldMarker(Machine& machine, const Zoomer& zoomer) : machine_(machine), zoomer_(zoomer) {}
    void on_vertical_retrace(Tick) override {
        if (marked_ || zoomer_.zoom_factor != 0) return;
        for (uint16_t offset = 0; offset < 64000; ++offset) {
            machine_.vga().write_memory(offset, MARK);
        }
        marked_ = true;
    }
    bool marked() const { return marked_; }

  private:
    Machine& machine_;
    const Zoomer& zoomer_;
    bool marked_ = false;
};

TEST_F(ZoomSequence, HoldWritesNothingToVideoMemory) {
    HoldMarker marker(machine, *zoomer);
    machine.set_observer(&marker);
    type_space(seconds_to_ticks(10));
    size_t unmarked_at_zoom_in = 0;
    zoomer->before_frame = [&] {
        if (zoomer->frames.size() != 201) return;
        for (uint16_t offset = 0; offset < 64000; ++offset) {
            unmarked_at_zoom_in += machine.vga().read_memory(offset) != HoldMarker::MARK;
        }
    };
    run_to_the_end();
    machine.set_observer(nullptr);
    ASSERT_TRUE(marker.marked());
    EXPECT_EQ(unmarked_at_zoom_in, 0u);
}

TEST_F(ZoomSequence, ZoomOutFramesFollowEachOtherAfterOneKeyboardPoll) {
    type_space(seconds_to_ticks(1));
    run_to_the_end();
    const MachineProfile& profile = machine.profile();
    const Tick frame = 200 * 160 * Tick{profile.vram_word_write};
    EXPECT_EQ(zoomer->frames[1].start - zoomer->frames[0].start, frame + profile.interrupt_entry);
    EXPECT_EQ(zoomer->frames[2].start - zoomer->frames[1].start, frame + profile.interrupt_entry);
}

TEST_F(ZoomSequence, TheKeyStaysInTheBiosBuffer) {
    type_space(seconds_to_ticks(1));
    run_to_the_end();
    EXPECT_EQ(machine.bios().buffered_characters(), " ");
}

}  // namespace
}  // namespace retrace::test
