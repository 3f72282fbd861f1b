// The command line as a user meets it: bad usage gives status 2 and one line naming the bad
// part, before anything runs; an output that cannot be written gives status 1 and the system's
// reason, also before anything runs; a window without a display gives status 1 and a report of
// the run that could not start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "host/run/host_help.h"
#include "host/tests/host_runner.h"
#include "host/tests/scoped_environment.h"
#include "host/tests/test_files.h"
#include "host/tests/test_program.h"

namespace retrace {
namespace {

using testing::HostRun;
using testing::run_host;

TEST(CommandLine, RejectsBadUsageWithOneLineAndStatusTwo) {
    testing::ScratchDirectory dir;
    std::filesystem::create_directories(dir / "a_directory");
    testing::write_text(dir / "a_file", "x");
    struct Case {
        std::vector<std::string> args;
        std::string message_part;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--keys", "0.5y"}, "--keys: '0.5y' is not T:KEY"},
        {{"--shot", "soon:a.png"}, "--shot: 'soon' is not a number"},
        {{"--max-seconds", "1e3"}, "--max-seconds: '1e3' is not a number"},
        {{"--sound", "gus"}, "--sound: 'gus'"},
        {{"--scale", "big"}, "--scale: 'big'"},
        {{"--video", "run.avi"}, "--video: 'run.avi' does not end in .mp4, .mkv or .mov"},
        {{"--video", "run"}, "--video: 'run' does not end in"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostRun run = run_host(testing::UNTIL_KEY, args);
        EXPECT_EQ(run.status, 2) << c.message_part;
        EXPECT_EQ(testing::line_count(run.errors), 1u) << run.errors;
        EXPECT_EQ(run.errors.rfind("test: ", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(c.message_part), std::string::npos) << run.errors;
    }
}

TEST(CommandLine, RefusesUnwritableOutputsWithTheReasonAndStatusOne) {
    testing::ScratchDirectory dir;
    std::filesystem::create_directories(dir / "a_directory");
    testing::write_text(dir / "a_file", "x");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--report", dir / "missing/r.json"},
         "--report: cannot write '" + (dir / "missing/r.json") + "': No such file or directory"},
        {{"--wav", dir / "a_directory"},
         "--wav: cannot write '" + (dir / "a_directory") + "': Is a directory"},
        {{"--shot", "1:" + (dir / "missing/a.png")},
         "--shot: cannot write '" + (dir / "missing/a.png") + "': No such file or directory"},
        {{"--video", dir / "missing/v.mp4"},
         "--video: cannot write '" + (dir / "missing/v.mp4") + "': No such file or directory"},
        {{"--frames", dir / "a_file/frames"},
         "--frames: cannot write into '" + (dir / "a_file/frames") + "': Not a directory"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostRun run = run_host(testing::UNTIL_KEY, args);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.errors, "test: " + c.message + "\n");
    }
}

TEST(CommandLine, HelpAndVersionSayWhatTheProgramIsAndRunNothing) {
    ::testing::internal::CaptureStdout();
    const HostRun help = run_host(testing::UNTIL_KEY, {"--help"});
    const std::string help_text = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.errors, "");
    EXPECT_EQ(help_text.rfind("usage: test [options]\n"
                              "Plays a ramp and changes a colour every frame.\n"
                              "Keys: any key ends the program.\n",
                              0),
              0u)
        << help_text;
    for (const char* part :
         {"--headless", "--keys", "--shot", "--frames", "--wav", "--report", "--max-seconds",
          "--sound", "--scale", "--fullscreen", "--help", "--version", "exit status", "\n  0  ",
          "\n  1  ", "\n  2  ", "\n  3  "}) {
        EXPECT_NE(help_text.find(part), std::string::npos) << part;
    }

    EXPECT_LE(testing::widest_line(help_text), 80u) << help_text;

    ::testing::internal::CaptureStdout();
    const HostRun version = run_host(testing::UNTIL_KEY, {"--version"});
    const std::string version_text = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.errors, "");
    EXPECT_TRUE(std::regex_match(version_text, std::regex("test [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version_text;
}

TEST(CommandLine, HelpWrapsALongSummaryAt80ColumnsKeepingEveryWord) {
    std::string summary;
    for (int word = 0; word < 60; ++word) summary += "word" + std::to_string(word) + " ";
    const ProgramSequence command{
        .name = "long", .programs = {}, .summary = summary.c_str(), .keys = "Keys: any."};
    const std::string text = host_help(command);
    EXPECT_LE(testing::widest_line(text), 80u) << text;
    std::string words = text.substr(text.find('\n') + 1);
    words = words.substr(0, words.find("Keys:"));
    std::replace(words.begin(), words.end(), '\n', ' ');
    EXPECT_EQ(words, summary);
}

TEST(CommandLine, ChecksOutputsWithoutLeavingFilesBehind) {
    testing::ScratchDirectory dir;
    testing::write_text(dir / "old.json", "kept");
    const HostRun run =
        run_host(testing::UNTIL_KEY,
                 {"--headless", "--report", dir / "old.json", "--wav", dir / "new.wav", "--shot",
                  "1:" + (dir / "new.png"), "--frames", dir / "old.json/frames"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(testing::read_text(dir / "old.json"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir / "new.wav"));
    EXPECT_FALSE(std::filesystem::exists(dir / "new.png"));
}

TEST(CommandLine, AWindowWithoutADisplaySuggestsHeadless) {
    testing::ScratchDirectory dir;
    struct Case {
        const char* display;
        const char* driver;
        const char* why;
    };
    const Case cases[] = {
        {nullptr, nullptr, "no display named"},
        {nullptr, "x11", "the driver told to use has no display"},
        // SDL falls back to a driver that draws nowhere: still no display.
        {":4321", nullptr, "the display named is not there"},
    };
    testing::ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    testing::ScopedEnvironment runtime("XDG_RUNTIME_DIR", (dir / "").c_str());
    for (const Case& c : cases) {
        testing::ScopedEnvironment display("DISPLAY", c.display);
        testing::ScopedEnvironment driver("SDL_VIDEODRIVER", c.driver);
        const HostRun run =
            run_host(testing::UNTIL_KEY, {"--keys", "0.1:x", "--report", dir / "r.json"});
        EXPECT_EQ(run.status, 1) << c.why;
        EXPECT_EQ(testing::line_count(run.errors), 1u) << c.why << ": " << run.errors;
        EXPECT_EQ(run.errors.rfind("test: ", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find("--headless"), std::string::npos) << run.errors;
        // The program never started; the report says so.
        const std::string report = testing::read_text(dir / "r.json");
        EXPECT_EQ(testing::report_field(report, "exit"), "\"error\"") << c.why;
        EXPECT_EQ(testing::report_field(report, "frames"), "0") << c.why;
        std::filesystem::remove(dir / "r.json");
    }
}

}  // namespace
}  // namespace retrace
