// Played aloud (on SDL's dummy audio driver), stmplay keeps one status line on a terminal,
// rewritten in place: the song's title, order, pattern, row and time; elsewhere it prints
// nothing.
#include <gtest/gtest.h>

#include <regex>

#include "host/tests/test_files.h"
#include "player/stmplay/tests/run_stmplay.h"
#include "player/tests/test_module.h"

namespace retrace {
namespace {

using testing::Output;
using testing::run_stmplay;
using testing::StmPlayRun;

const std::string SONG = RETRACE_ASSETS_DIR "/finale.stm";
const std::map<std::string, std::string> DUMMY_AUDIO{{"SDL_AUDIODRIVER", "dummy"}};

TEST(StmPlayStatusLine, OnATerminalShowsTitleOrderPatternRowAndTimeInPlace) {
    const StmPlayRun run = run_stmplay({SONG, "--seconds", "0.5"}, DUMMY_AUDIO, Output::TERMINAL);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    // Each text returns to the start of the line; the last is followed by a new line.
    const std::regex status(
        "(\rRetrace finale {6}  order {3}0  pattern {3}0  row [ 0-9]{2}    0:00\\.[0-9])+\r\n");
    EXPECT_TRUE(std::regex_match(run.out, status)) << run.out;
    // It changes with the rows and the tenths: half a second shows several texts, ending near
    // the time given.
    EXPECT_GE(std::count(run.out.begin(), run.out.end(), '\r'), 5);
    EXPECT_NE(run.out.find("0:00.5\r\n"), std::string::npos) << run.out;
}

TEST(StmPlayStatusLine, FitsANarrowTerminalSoThatItNeverWraps) {
    const StmPlayRun run =
        run_stmplay({SONG, "--seconds", "0.3"}, DUMMY_AUDIO, Output::NARROW_TERMINAL);
    EXPECT_EQ(run.status, 0);
    // 39 of the 40 columns: the title gives way, then the fields from the right.
    const std::regex status("(\rorder {3}0  pattern {3}0  row [ 0-9]{2}    0:00\\.)+\r\n");
    EXPECT_TRUE(std::regex_match(run.out, status)) << run.out;
}

TEST(StmPlayStatusLine, ShowsTheTitleUpToItsFirstNulWithoutControlBytes) {
    // A control byte in the title would reach the terminal as a command.
    testing::TestModule module(1);
    module.order({0});
    const std::string_view title("\x1b[2JTune\x7f\0junk", 13);
    std::copy(title.begin(), title.end(), module.data().begin());
    testing::ScratchDirectory dir;
    testing::write_text(dir / "in.stm", {module.bytes().begin(), module.bytes().end()});
    const StmPlayRun run =
        run_stmplay({dir / "in.stm", "--seconds", "0.1"}, DUMMY_AUDIO, Output::TERMINAL);
    EXPECT_EQ(run.status, 0);
    // The 20 characters of the title field, then the order.
    EXPECT_TRUE(run.out.starts_with("\r?[2JTune?" + std::string(11, ' ') + "  order ")) << run.out;
}

TEST(StmPlayStatusLine, CtrlCStopsTheMusicAndEndsTheLine) {
    // No --seconds: only Ctrl-C ends the music.
    const StmPlayRun run = run_stmplay({SONG}, DUMMY_AUDIO, Output::TERMINAL_THEN_CTRL_C);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(run.out.starts_with("\rRetrace finale ")) << run.out;
    EXPECT_TRUE(run.out.ends_with("\r\n")) << run.out;
}

TEST(StmPlayStatusLine, IsNotShownOnAFile) {
    const StmPlayRun run = run_stmplay({SONG, "--seconds", "0.2"}, DUMMY_AUDIO, Output::FILE);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace retrace
