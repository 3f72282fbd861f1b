// stmplay's command line as a user meets it: bad usage gives status 2, a file that cannot be
// played or is not an STM module status 1, each with one line on standard error naming the
// problem; played aloud (on SDL's dummy audio driver here) it stops at --seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "host/tests/test_files.h"
#include "player/stm_format.h"
#include "player/stmplay/tests/run_stmplay.h"
#include "player/tests/test_module.h"

namespace retrace {
namespace {

using testing::line_count;
using testing::run_stmplay;
using testing::ScratchDirectory;
using testing::StmPlayRun;

const std::string SONG = RETRACE_ASSETS_DIR "/finale.stm";

// A module of one empty pattern whose header has `tag` at byte 20, then `change` applied.
std::string module_with(std::string_view tag, void (*change)(std::vector<uint8_t>&) = nullptr) {
    testing::TestModule module(1);
    module.order({0});
    std::vector<uint8_t>& bytes = module.data();
    std::copy(tag.begin(), tag.end(), bytes.begin() + TRACKER_TAG_OFFSET);
    if (change) change(bytes);
    return {bytes.begin(), bytes.end()};
}

TEST(StmPlayCommandLine, RejectsWhatItCannotPlayWithOneLine) {
    ScratchDirectory dir;
    std::filesystem::create_directories(dir / "a_directory");
    testing::write_text(dir / "short.stm", std::string(1167, '\0'));
    testing::write_text(dir / "empty.stm", "");
    testing::write_text(dir / "zeros.stm", std::string(1168, '\0'));
    testing::write_text(dir / "other_tag.stm", module_with("Extreme!"));
    testing::write_text(dir / "no_mark.stm", module_with(SCREAM_TRACKER_TAG, [](auto& bytes) {
                            bytes[FILE_MARK_OFFSET] = 0;
                        }));
    testing::write_text(dir / "song_only.stm", module_with(SCREAM_TRACKER_TAG, [](auto& bytes) {
                            bytes[FILE_TYPE_OFFSET] = 1;
                        }));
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
        {{dir / "empty.stm", "--force"}, 1, "0 bytes, fewer than the 1168"},
        {{dir / "zeros.stm", "--wav", dir / "out.wav"},
         1,
         "'" + (dir / "zeros.stm") +
             "' is not an STM module: no STM tracker tag at byte 20 ('????????') (--force plays "
             "it anyway)"},
        {{"/dev/zero"}, 1, "no STM tracker tag at byte 20"},
        {{dir / "other_tag.stm"}, 1, "no STM tracker tag at byte 20 ('Extreme!')"},
        {{dir / "no_mark.stm"}, 1, "no 0x1A mark at byte 28"},
        {{dir / "song_only.stm"}, 1, "file type 1, not 2 (a module)"},
        {{SONG, "--wav", dir / "missing/out.wav"},
         1,
         "cannot write '" + (dir / "missing/out.wav") + "'"},
        {{SONG, "--seconds", "1"}, 1, "no audio device", {{"SDL_AUDIODRIVER", "no_such_driver"}}},
        // A sound card that is not there: only our own line, none of the sound library's.
        {{SONG, "--seconds", "1"},
         1,
         "no audio device",
         {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:97"}}},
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

TEST(StmPlayCommandLine, PlaysTheModulesOfEveryTrackerThatWroteThemAndAnyFileWhenForced) {
    ScratchDirectory dir;
    struct Case {
        std::string module;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {module_with("!Scream!"), {}},          {module_with("!SCREAM!"), {}},
        {module_with("BMOD2STM"), {}},          {module_with("WUZAMOD!"), {}},
        {module_with("SWavePro"), {}},          {module_with("Extreme!"), {"--force"}},
        {std::string(1168, '\0'), {"--force"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module.substr(TRACKER_TAG_OFFSET, TRACKER_TAG_LENGTH));
        testing::write_text(dir / "in.stm", c.module);
        std::vector<std::string> args{dir / "in.stm", "--wav", dir / "out.wav", "--seconds", "0.1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const StmPlayRun run = run_stmplay(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
    }
}

TEST(StmPlayCommandLine, HelpAndVersionTellWhatItIs) {
    const StmPlayRun help = run_stmplay({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.errors, "");
    EXPECT_EQ(help.out.rfind("usage: stmplay FILE", 0), 0u) << help.out;
    EXPECT_LE(testing::widest_line(help.out), 80u) << help.out;
    for (const char* part : {"--wav", "--seconds", "--rows", "--sound", "--force", "--help",
                             "--version", "exit status", "\n  0  ", "\n  1  ", "\n  2  "}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    const StmPlayRun version = run_stmplay({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.errors, "");
    EXPECT_TRUE(std::regex_match(version.out, std::regex("stmplay [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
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
