// stmplay's command line as a user meets it: bad usage gives status 2, a file that cannot be
// played status 1, each with one line on standard error naming the problem; played aloud (on
// SDL's dummy audio driver here) it stops at --seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/host/tests/test_files.h"
#include "player/stmplay/tests/run_stmplay.h"

namespace retrace {
namespace {

using testing::line_count;
using testing::run_stmplay;
using testing::ScratchDirectory;
using testing::StmPlayRun;

const std::string SONG = RETRACE_ASSETS_DIR "/finale.stm";

TEST(StmPlayCommandLine, RejectsWhatItCannotPlayWithOneLine) {
    ScratchDirectory dir;
    std::filesystem::create_directories(dir / "a_directory");
    testing::write_text(dir / "short.stm", std::string(1167, '\0'));
    testing::write_text(dir / "empty.stm", "");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message_part;
        std::map<std::string, std::string> environment = {};
    };
    const Case cases[] = {
        {{}, 2, "no module file given"},
        {{"--rows"}, 2, "no module file given"},
        {{SONG, "--bogus"}, 2, "unknown option '--bogus'"},
        {{SONG, "--seconds"}, 2, "--seconds needs a value"},
        {{SONG, "--seconds", "soon"}, 2, "--seconds: 'soon' is not a number of seconds"},
        {{SONG, "--seconds=-3"}, 2, "--seconds: '-3' is not a number of seconds"},
        {{SONG, "--seconds", "0"}, 2, "--seconds: must be more than 0"},
        {{SONG, "--sound", "gus"}, 2, "--sound: 'gus' is not sb or covox"},
        {{SONG, "--sound", "none"}, 2, "--sound: 'none' is not sb or covox"},
        {{SONG, "--rows=yes"}, 2, "--rows takes no value"},
        {{SONG, "--wav", "a.wav", "--wav", "b.wav"}, 2, "--wav given twice"},
        {{SONG, "--wav="}, 2, "--wav: empty path"},
        {{SONG, SONG}, 2, "one module at a time"},
        {{dir / "missing.stm"},
         1,
         "cannot read '" + (dir / "missing.stm") + "': No such file or directory"},
        {{dir / "a_directory"}, 1, "cannot read '" + (dir / "a_directory") + "': Is a directory"},
        {{dir / "short.stm"},
         1,
         "'" + (dir / "short.stm") + "' is not an STM module: 1167 bytes, fewer than the 1168"},
        {{dir / "empty.stm", "--wav", dir / "out.wav"}, 1, "0 bytes, fewer than the 1168"},
        {{SONG, "--wav", dir / "missing/out.wav"},
         1,
         "cannot write '" + (dir / "missing/out.wav") + "'"},
        {{SONG, "--seconds", "1"}, 1, "no audio device", {{"SDL_AUDIODRIVER", "no_such_driver"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const StmPlayRun run = run_stmplay(c.args, c.environment);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(line_count(run.errors), 1u) << run.errors;
        EXPECT_EQ(run.errors.rfind("stmplay: ", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(c.message_part), std::string::npos) << run.errors;
    }
    // A module that cannot be played leaves the WAV file unwritten.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
}

TEST(StmPlayCommandLine, HelpListsTheOptions) {
    const StmPlayRun run = run_stmplay({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    for (const char* option : {"--wav", "--seconds", "--rows", "--sound"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

TEST(StmPlayCommandLine, PlayedAloudItStopsAtTheTimeGivenAndListsTheSameRows) {
    ScratchDirectory dir;
    const StmPlayRun aloud =
        run_stmplay({SONG, "--rows", "--seconds", "0.4"}, {{"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(aloud.status, 0);
    EXPECT_EQ(aloud.errors, "");
    // The audio front end stops at the first frame after the time; a render stops at it.
    const StmPlayRun rendered =
        run_stmplay({SONG, "--rows", "--wav", dir / "out.wav", "--seconds", "1"});
    EXPECT_GE(line_count(aloud.out), 3u);
    EXPECT_EQ(rendered.out.substr(0, aloud.out.size()), aloud.out);
}

}  // namespace
}  // namespace retrace
