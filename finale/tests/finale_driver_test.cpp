#include "finale/finale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host/key_script.h"
#include "platform/pc_ops.h"

namespace retrace::test {
namespace {

// What the program leaves on the machine at each retrace: the timer and its vector, the sound.
class MachineWatch : public MachineObserver {
  public:
    explicit MachineWatch(Machine& machine) : machine_(machine) {}
    void on_vertical_retrace(Tick when) override {
        retraces.push_back(when);
        if (machine_.pit().divisor() != 0) timer_reprogrammed = true;
        if (machine_.vector(TIMER_VECTOR) != machine_.bios().timer_handler()) timer_hooked = true;
        if (when < ANSWER_TIME) text_before_answer = {text_row(0), text_row(1)};
    }
    void on_sound_byte(Tick, uint8_t) override { ++sound_bytes; }

    // The time at which the tests answer the question.
    static constexpr Tick ANSWER_TIME = seconds_to_ticks(0.5);

    std::vector<Tick> retraces;
    std::vector<std::string> text_before_answer;  // the first two rows of the text screen
    bool timer_reprogrammed = false;
    bool timer_hooked = false;
    uint64_t sound_bytes = 0;

  private:
    std::string text_row(int row) const {
        std::string text;
        for (int column = 0; column < 80; ++column) {
            text += static_cast<char>(machine_.vga().text_character(column, row));
        }
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    Machine& machine_;
};

std::vector<uint8_t> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::vector<uint8_t>& finale_program_file() {
    static const std::vector<uint8_t> bytes = read_file(FINALE_PROGRAM_FILE);
    return bytes;
}

// The whole program with a key script, started from the finale program file, so over whatever
// its archive delivers.
class FinaleRun : public testing::Test {
  protected:
    void run(const std::string& keys) {
        machine.set_observer(&watch);
        type_scan_codes(machine.keyboard(), scan_codes_for(parse_key_script(keys)));
        EXPECT_THROW(finale->run(), ProgramTerminated);
    }
    void expect_machine_put_back() {
        EXPECT_EQ(machine.vga().mode(), 0x03);
        EXPECT_EQ(machine.pit().divisor(), 0);
        EXPECT_EQ(machine.vector(TIMER_VECTOR), machine.bios().timer_handler());
        EXPECT_EQ(machine.vector(KEYBOARD_VECTOR), machine.bios().keyboard_handler());
    }
    // Frames the effect ran: two per step, plus the half frame of a step not yet made.
    int effect_frames() const {
        const ClosingEffect& e = finale->effect;
        return 2 * (ClosingEffect::EFFECT_STEPS - e.lines_left) + (e.half_frame == 0 ? 1 : 0);
    }

    Machine machine{
        MachineConfig{.program_dos_name = "FINALE.EXE", .program_file = finale_program_file()}};
    MachineWatch watch{machine};
    std::unique_ptr<Finale> finale = std::make_unique<Finale>(machine);
};

TEST_F(FinaleRun, AsksTheQuestionOnTheTextScreen) {
    run("0.5:n,2:esc");
    EXPECT_EQ(watch.text_before_answer,
              (std::vector<std::string>{"Is your computer fast enough", "to handle a music?"}));
}

struct AnswerCase {
    const char* name;
    const char* keys;
    bool music;
};

void PrintTo(const AnswerCase& answer, std::ostream* out) {
    *out << answer.keys;
}

class Answer : public FinaleRun, public testing::WithParamInterface<AnswerCase> {};

// Escape at 12 s ends each run early, well after the data is loaded.
TEST_P(Answer, OnlyYesStartsTheMusic) {
    run(std::string(GetParam().keys) + ",12:esc");
    EXPECT_EQ(finale->music_enabled, GetParam().music ? 1 : 0);
    if (GetParam().music) {
        EXPECT_GT(watch.sound_bytes, 0u);
        EXPECT_EQ(machine.sound_device_used(), SoundDevice::SOUND_BLASTER);
    } else {
        EXPECT_EQ(watch.sound_bytes, 0u);
        EXPECT_FALSE(watch.timer_reprogrammed);
        EXPECT_FALSE(watch.timer_hooked);
    }
    expect_machine_put_back();
}

// F1 is an extended key, which DOS reads as 0.
INSTANTIATE_TEST_SUITE_P(Keys, Answer,
                         testing::Values(AnswerCase{"y", "0.5:y", true},
                                         AnswerCase{"capital_Y", "0.5:Y", true},
                                         AnswerCase{"enter", "0.5:enter", false},
                                         AnswerCase{"n", "0.5:n", false},
                                         AnswerCase{"digit", "0.5:7", false},
                                         AnswerCase{"extended_key", "0.5:f1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys typed with the answer reach the BIOS before the program takes over the keyboard: the
// program reads only the first, and the rest, Escape included, wait there for DOS.
TEST_F(FinaleRun, KeysTypedWithTheAnswerStayInTheBiosBuffer) {
    run("0.5:y,0.5:e,0.5:s,0.5:esc");
    EXPECT_EQ(machine.bios().buffered_characters(), "es\x1b");
    EXPECT_EQ(effect_frames(), 2 * ClosingEffect::EFFECT_STEPS);
}

// Keys other than an Escape press, and the releases, do nothing during the effect and are
// swallowed: none reaches DOS afterwards.
TEST_F(FinaleRun, WithoutEscapeEndsAfter2200FramesAndSwallowsOtherKeys) {
    run("0.5:n,3:a,4:space,5:enter,6:f1");
    EXPECT_EQ(effect_frames(), 2 * ClosingEffect::EFFECT_STEPS);
    EXPECT_EQ(finale->effect.exit_flag, 1);
    EXPECT_EQ(machine.bios().buffered_keys(), 0u);
    expect_machine_put_back();
}

TEST_F(FinaleRun, EscapeEndsTheRunAfterTheFrameInProgressBeforeTheFade) {
    const Tick escape = seconds_to_ticks(10);
    run("0.5:y,10:esc");
    // The frame in progress is finished, and no retrace is waited for after it.
    ASSERT_GE(watch.retraces.size(), 2u);
    EXPECT_LE(watch.retraces[watch.retraces.size() - 2], escape);
    EXPECT_GT(watch.retraces.back(), escape);
    EXPECT_GT(finale->effect.lines_left, ClosingEffect::FADE_STEPS);
    EXPECT_EQ(machine.bios().buffered_keys(), 0u);
    expect_machine_put_back();
}

// The fills come after the extraction: the picture's first ten rows show as paper whatever
// they hold.
TEST_F(FinaleRun, MarginPictureTopAndTrailerArePaperAfterLoading) {
    std::fill(finale->effect.canvas.begin(), finale->effect.canvas.end(), 0xAA);
    run("0.5:n,12:esc");
    const auto& canvas = finale->effect.canvas;
    const auto paper = [](uint8_t c) { return c == ClosingEffect::PAPER_COLOUR; };
    EXPECT_TRUE(std::all_of(canvas.begin(), canvas.begin() + 70 * 320, paper));
    EXPECT_TRUE(std::all_of(canvas.begin() + 1060 * 320, canvas.end(), paper));
}

TEST(FinaleModuleBuffer, HoldsTheModuleTheArchiveCarries) {
    const std::vector<uint8_t> module = read_file(FINALE_MODULE_ASSET);
    ASSERT_FALSE(module.empty());
    EXPECT_LE(module.size(), Finale::MODULE_BUFFER_SIZE);
}

}  // namespace
}  // namespace retrace::test
