#include "finale/finale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "finale/lzhuf_memory_input.h"
#include "finale/tests/finale_program_file.h"
#include "host/run/key_script.h"
#include "platform/pc_ops.h"
#include "platform/vga/tests/vga_test_support.h"
#include "tools/lzhuf/archive_builder.h"
#include "tools/lzhuf/archive_reader.h"

namespace retrace::test {
namespace {

// What the program leaves on the machine at each retrace: the timer and its vector, the sound,
// the text-mode frames while it loads, and the frame on display at SHOT_TIME.
class MachineWatch : public MachineObserver {
  public:
    explicit MachineWatch(Machine& machine) : machine_(machine) {}
    void on_vertical_retrace(Tick when) override {
        retraces.push_back(when);
        if (machine_.pit().divisor() != 0) timer_reprogrammed = true;
        if (machine_.vector(TIMER_VECTOR) != machine_.bios().timer_handler()) timer_hooked = true;
        if (when < ANSWER_TIME) text_before_answer = {text_row(0), text_row(1)};
        // A frame of each half of the cursor's blink: shown in frames 0-15, hidden in 16-31.
        const uint64_t frame = machine_.vga().frame_count(when);
        if (frame == 8) machine_.vga().scan_out(cursor_shown);
        if (frame == 24) machine_.vga().scan_out(cursor_hidden);
        const bool loading = when > ANSWER_TIME && !graphics_seen_;
        graphics_seen_ = graphics_seen_ || machine_.vga().mode() == 0x13;
        if (loading && machine_.vga().mode() == 0x03) {
            machine_.vga().scan_out(loading_frames.emplace_back());
        }
        // The last retrace before SHOT_TIME completes the frame a shot at that time shows.
        const Tick frame_time = seconds_to_ticks(1.0 / machine_.vga().frames_per_second());
        if (when < SHOT_TIME && when + frame_time >= SHOT_TIME) machine_.vga().scan_out(shot);
        // The effect's first frame is drawn after the last retrace that finds it not yet run.
        if (effect != nullptr && effect->lines_left == ClosingEffect::EFFECT_STEPS &&
            effect->half_frame == 1) {
            first_effect_frame = when;
        }
    }
    void on_sound_byte(Tick, uint8_t) override { ++sound_bytes; }

    // The time at which the tests answer the question, and that of the shot of the roll-up.
    static constexpr Tick ANSWER_TIME = seconds_to_ticks(0.5);
    static constexpr Tick SHOT_TIME = seconds_to_ticks(20);

    const ClosingEffect* effect = nullptr;
    std::vector<Tick> retraces;
    Tick first_effect_frame = 0;
    std::vector<std::string> text_before_answer;  // the first two rows of the text screen
    std::vector<Frame> loading_frames;            // text mode, after the answer
    Frame shot;
    Frame cursor_shown, cursor_hidden;  // at the question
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
    bool graphics_seen_ = false;
};

// The archive of the program file with its picture replaced by one that has no paper in any
// row: row r is colour r mod 15.
const std::vector<uint8_t>& archive_with_paperless_picture() {
    static const std::vector<uint8_t> bytes = [] {
        const std::vector<uint8_t> program_file = read_file(FINALE_PROGRAM_FILE);
        const finale_archive::ArchiveReader program(program_file);
        std::vector<uint8_t> picture(ClosingEffect::PICTURE_ROWS * 320);
        for (size_t at = 0; at < picture.size(); ++at) picture[at] = (at / 320) % 15;
        const std::vector<uint8_t> tables = program.extract(0), module = program.extract(2),
                                   palette = program.extract(3);
        return finale_archive::build_archive({tables, picture, module, palette});
    }();
    return bytes;
}

// The whole program with a key script, over the archive of the finale program file.
class FinaleRun : public testing::Test {
  protected:
    explicit FinaleRun(const std::vector<uint8_t>& archive = finale_archive_file())
        : machine{MachineConfig{.program_dos_name = "FINALE.EXE", .program_file = archive}} {
        watch.effect = &finale->effect;
    }

    void run(const std::string& keys) {
        machine.set_observer(&watch);
        type_scan_codes(machine.keyboard(), scan_codes_for(parse_key_script(keys)));
        EXPECT_THROW(finale->run(), ProgramTerminated);
    }
    void expect_machine_put_back() {
        EXPECT_EQ(machine.vga().bios_mode_in_registers(), 0x03);
        EXPECT_EQ(machine.pit().divisor(), 0);
        EXPECT_EQ(machine.vector(TIMER_VECTOR), machine.bios().timer_handler());
        EXPECT_EQ(machine.vector(KEYBOARD_VECTOR), machine.bios().keyboard_handler());
    }
    // Frames the effect ran: two per step, plus the half frame of a step not yet made.
    int effect_frames() const {
        const ClosingEffect& e = finale->effect;
        return 2 * (ClosingEffect::EFFECT_STEPS - e.lines_left) + (e.half_frame == 0 ? 1 : 0);
    }

    Machine machine;
    MachineWatch watch{machine};
    std::unique_ptr<Finale> finale = std::make_unique<Finale>(machine);
};

TEST_F(FinaleRun, AsksTheQuestionOnTheTextScreenWithTheCursorBlinkingBehindIt) {
    run("0.5:n,2:esc");
    EXPECT_EQ(watch.text_before_answer,
              (std::vector<std::string>{"Is your computer fast enough", "to handle a music?"}));
    // Behind "music? ": row 1, column 19, on lines 13 and 14 of the cell.
    const std::array<uint8_t, 3> grey = {170, 170, 170};
    EXPECT_EQ(vga_testing::lines_filled_with(watch.cursor_shown, 19, 1, grey),
              (std::vector<int>{13, 14}));
    EXPECT_EQ(vga_testing::lines_filled_with(watch.cursor_hidden, 19, 1, grey), std::vector<int>{});
}

// Ctrl-C at the question ends the program through DOS before it has changed anything: "^C"
// behind the question, nothing loaded, the machine as it was.
TEST_F(FinaleRun, CtrlCAtTheQuestionEndsTheProgramThroughDos) {
    run("0.3:ctrl+c");
    EXPECT_EQ(machine.dos().exit_type(), Dos::ExitType::CTRL_C);
    EXPECT_LT(machine.now(), seconds_to_ticks(0.31));
    std::string row_1;
    for (int column = 0; column < 22; ++column)
        row_1 += char(machine.vga().text_character(column, 1));
    EXPECT_EQ(row_1, "to handle a music? ^C ");
    EXPECT_EQ(machine.vga().crtc(0x0E) << 8 | machine.vga().crtc(0x0F), 2 * 80);
    EXPECT_TRUE(std::all_of(finale->player_tables.begin(), finale->player_tables.end(),
                            [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(machine.bios().buffered_keys(), 0u);
    expect_machine_put_back();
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

// Escape at 12 s ends each run early, well after the data is loaded. Only with music is the
// module extracted, from the archive of the program file at the base its build step set: its
// bytes, and behind them the buffer's zeros.
TEST_P(Answer, OnlyYesLoadsTheModuleAndStartsTheMusic) {
    run(std::string(GetParam().keys) + ",12:esc");
    EXPECT_EQ(finale->music_enabled, GetParam().music ? 1 : 0);
    std::vector<uint8_t> module_buffer(Finale::MODULE_BUFFER_SIZE, 0);
    if (GetParam().music) {
        const std::vector<uint8_t> module = read_file(FINALE_MODULE_ASSET);
        std::copy(module.begin(), module.end(), module_buffer.begin());
    }
    EXPECT_TRUE(
        std::equal(module_buffer.begin(), module_buffer.end(), finale->module_buffer.begin()));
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
    // The frame in progress is finished, and no retrace is waited for after it: Escape comes
    // either while the program waits for a retrace, which then starts the last frame, or while
    // it draws the last frame.
    ASSERT_GE(watch.retraces.size(), 2u);
    EXPECT_LE(watch.retraces[watch.retraces.size() - 2], escape);
    EXPECT_LE(std::count_if(watch.retraces.begin(), watch.retraces.end(),
                            [&](Tick retrace) { return retrace > escape; }),
              1);
    EXPECT_GT(finale->effect.lines_left, ClosingEffect::FADE_STEPS);
    EXPECT_EQ(machine.bios().buffered_keys(), 0u);
    expect_machine_put_back();
}

class PaperlessPictureRun : public FinaleRun {
  protected:
    PaperlessPictureRun() : FinaleRun(archive_with_paperless_picture()) {}
};

// The fills come after the extraction: the picture's first ten rows show as paper whatever
// they hold, and the rest of the picture as it is.
TEST_F(PaperlessPictureRun, MarginPictureTopAndTrailerArePaperAfterLoading) {
    std::fill(finale->effect.canvas.begin(), finale->effect.canvas.end(), 0xAA);
    run("0.5:n,12:esc");
    const auto& canvas = finale->effect.canvas;
    const auto paper = [](uint8_t c) { return c == ClosingEffect::PAPER_COLOUR; };
    EXPECT_TRUE(std::all_of(canvas.begin(), canvas.begin() + 70 * 320, paper));
    for (size_t row = 70; row < 1060; ++row) {
        ASSERT_EQ(canvas[row * 320 + 319], (row - 60) % 15) << "canvas row " << row;
    }
    EXPECT_TRUE(std::all_of(canvas.begin() + 1060 * 320, canvas.end(), paper));
}

// An 8-bit RGB pixel of a frame.
std::array<uint8_t, 3> pixel(const Frame& frame, int x, int y) {
    const auto at = static_cast<size_t>((y * frame.width + x) * 3);
    return {frame.rgb[at], frame.rgb[at + 1], frame.rgb[at + 2]};
}

// Each byte the decoder takes flashes colour 0 red and back to black, a few port writes later,
// and the scan-out shows a DAC change from the pixel the beam is drawing: the blank text screen
// shows short red dashes, several to a line, frame after frame while the archive loads.
TEST_F(FinaleRun, LoadingFlickersShortRedDashesAcrossTheTextScreen) {
    run("0.5:n,3:esc");
    ASSERT_GE(watch.loading_frames.size(), 10u);
    for (const Frame& frame : watch.loading_frames) {
        // Right of the question's text, blank on every row.
        constexpr int FIRST_BLANK_X = 300;
        int dashes = 0, longest = 0, other_colours = 0;
        for (int y = 0; y < frame.height; ++y) {
            int dash = 0;
            for (int x = FIRST_BLANK_X; x < frame.width; ++x) {
                const auto [r, g, b] = pixel(frame, x, y);
                const bool red = r > 0 && g == 0 && b == 0;
                other_colours += !red && (r != 0 || g != 0 || b != 0) ? 1 : 0;
                dash = red ? dash + 1 : 0;
                dashes += dash == 1 ? 1 : 0;
                longest = std::max(longest, dash);
            }
        }
        EXPECT_EQ(other_colours, 0);
        EXPECT_GT(dashes, 100);
        EXPECT_LT(longest, 150) << "a flash lasts a few port writes, an eighth of a line";
    }
}

// The decoding's cycles on the machine profile, from the work of the four members decoded on
// the host, and the flicker's eight port writes for each coded byte taken.
Tick modelled_loading_ticks(const MachineProfile& profile) {
    const std::vector<uint8_t> program_file = read_file(FINALE_PROGRAM_FILE);
    const finale_archive::ArchiveReader reader(program_file);
    lzhuf::LzhufDecoder decoder;
    for (const finale_archive::MemberInfo& member : reader.members()) {
        const std::span<const uint8_t> file(program_file);
        lzhuf::MemoryInput input(file.subspan(reader.archive_base() + member.offset +
                                              finale_archive::MEMBER_HEADER_SIZE));
        std::vector<uint8_t> destination(member.decoded_size);
        decoder.set_input(input);
        decoder.set_output(destination);
        decoder.decode_stream();
        decoder.reset_decoder();
    }
    const lzhuf::DecodingWork work = decoder.work();
    const uint64_t cycles = decoder.bytes_taken() * 8 * profile.lzhuf_bit_cycles +
                            work.symbols * profile.lzhuf_symbol_cycles +
                            work.match_bytes * profile.lzhuf_match_byte_cycles +
                            work.rebuilds * profile.lzhuf_rebuild_cycles;
    return cycles * MASTER_HZ / profile.cpu_hz +
           decoder.bytes_taken() * 8 * profile.port_byte_access;
}

// From the answer to the effect's first frame: the loading as the cost model has it, then the
// mode set, the palette, the screen filled with paper (64000 bytes of video memory), the player
// set up and a wait for the retrace, some 50 ms.
TEST_F(FinaleRun, LoadingTakesTheDecodingTimeOfTheMachineProfile) {
    run("0.5:y,3:esc");
    const double model = ticks_to_seconds(modelled_loading_ticks(machine.profile()));
    EXPECT_NEAR(model, 1.305, 0.005) << "the four members on a 486DX-33";
    const double measured = ticks_to_seconds(watch.first_effect_frame - MachineWatch::ANSWER_TIME);
    EXPECT_GT(measured - model, 0.03) << measured;
    EXPECT_LT(measured - model, 0.08);
}

// The shot at 20 s: the picture has rolled up to row 170, and under it each row shows the row
// twice as far above, moved right by its distance, with paper in the wedge on its left.
TEST_F(FinaleRun, ShotAt20SecondsShowsThePictureRollingWithItsSlantedReflection) {
    run("0.5:n,21:esc");
    const Frame& frame = watch.shot;
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 200);
    const std::array<uint8_t, 3> paper = pixel(frame, 0, 199);
    const auto inked = [&](int first_row, int last_row) {
        int count = 0;
        for (int y = first_row; y <= last_row; ++y) {
            for (int x = 0; x < frame.width; ++x) count += pixel(frame, x, y) != paper ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(inked(0, ClosingEffect::REVEAL_ROW - 1), 1000);
    EXPECT_GT(inked(ClosingEffect::REVEAL_ROW + 2, frame.height - 1), 300);
    // The reflection of the newest line starts two rows under it: at row 170 after a step, one
    // row lower after a half frame, which draws the next step's reflection.
    const auto reflects = [&](int newest_row) {
        for (int k = 1; newest_row + 2 + k < frame.height; ++k) {
            const int y = newest_row + 2 + k;
            for (int x = 0; x < frame.width; ++x) {
                const auto expected = x < k ? paper : pixel(frame, x - k, newest_row - 2 * k);
                if (pixel(frame, x, y) != expected) return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(reflects(ClosingEffect::REVEAL_ROW) || reflects(ClosingEffect::REVEAL_ROW + 1));
}

TEST(FinaleModuleBuffer, HoldsTheModuleTheArchiveCarries) {
    const std::vector<uint8_t> module = read_file(FINALE_MODULE_ASSET);
    ASSERT_FALSE(module.empty());
    EXPECT_LE(module.size(), Finale::MODULE_BUFFER_SIZE);
}

}  // namespace
}  // namespace retrace::test
