// The command line as a user meets it: bad usage gives status 2 and one line naming the bad
// part, before anything runs; an output that cannot be written gives status 1 and the system's
// reason, also before anything runs; a window without a display gives status 1 and a report of
// the run that could not start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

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
         {"--headless",  "--keys",        "--shot",          "--frames", "--wav",
          "--report",    "--max-seconds", "--sound",         "--scale",  "--fullscreen",
          "--machine",   "\n  386sx16  ", "\n  pentium90  ", "--help",   "--version",
          "--save-keys", "--from",        "Ctrl+Space",      "Ctrl+S",   "exit status",
          "\n  0  ",     "\n  1  ",       "\n  2  ",         "\n  3  "}) {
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

// Installed, a program is started as `retrace-NAME`: its help, version and error lines use the
// name it was started by, while its report keeps the program's own name.
TEST(CommandLine, CallsItselfByTheNameItWasStartedBy) {
    testing::ScratchDirectory dir;
    const auto run_as = [](const char* argv0, std::vector<std::string> args) {
        std::vector<char*> argv{const_cast<char*>(argv0)};
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status =
            host_main(testing::UNTIL_KEY, static_cast<int>(argv.size() - 1), argv.data());
        const std::string errors = ::testing::internal::GetCapturedStderr();
        return std::tuple(status, ::testing::internal::GetCapturedStdout(), errors);
    };
    const auto [help_status, help, help_errors] = run_as("/usr/bin/retrace-test", {"--help"});
    EXPECT_EQ(help.rfind("usage: retrace-test [options]\n", 0), 0u) << help;
    const auto [version_status, version, version_errors] = run_as("retrace-test", {"--version"});
    EXPECT_TRUE(std::regex_match(version, std::regex("retrace-test [0-9.]+\n"))) << version;
    const auto [usage_status, usage_out, usage_errors] = run_as("./retrace-test", {"--bogus"});
    EXPECT_EQ(usage_status, 2);
    EXPECT_EQ(usage_errors.rfind("retrace-test: unknown option '--bogus'", 0), 0u) << usage_errors;
    // Without argv[0] the program uses its own name.
    const auto [bare_status, bare_out, bare_errors] = run_as("", {"--version"});
    EXPECT_EQ(bare_out.rfind("test ", 0), 0u) << bare_out;

    const auto [run_status, run_out, run_errors] =
        run_as("retrace-test", {"--headless", "--keys", "0.1:x", "--report", dir / "r.json"});
    EXPECT_EQ(run_status, 0) << run_errors;
    EXPECT_EQ(testing::report_field(testing::read_text(dir / "r.json"), "program"), "\"test\"");
}

}  // namespace
}  // namespace retrace
