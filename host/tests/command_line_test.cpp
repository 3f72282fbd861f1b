// The command line as a user meets it: bad usage and unusable outputs give status 2 and one
// line naming the bad part, before anything runs; a window without a display gives status 1
// and a report of the run that could not start.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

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
        {{"--report", dir / "missing/r.json"},
         "--report: cannot write '" + (dir / "missing/r.json")},
        {{"--wav", dir / "a_directory"}, "--wav: cannot write '" + (dir / "a_directory")},
        {{"--shot", "1:" + (dir / "missing/a.png")},
         "--shot: cannot write '" + (dir / "missing/a.png")},
        {{"--frames", dir / "a_file/frames"},
         "--frames: cannot write into '" + (dir / "a_file/frames")},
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
         {"--headless",    "--keys",  "--shot",     "--frames",     "--wav",       "--report",
          "--max-seconds", "--sound", "--scale",    "--fullscreen", "--help",      "--version",
          "--save-keys",   "--from",  "Ctrl+Space", "Ctrl+S",       "exit status", "\n  0  ",
          "\n  1  ",       "\n  2  ", "\n  3  "}) {
        EXPECT_NE(help_text.find(part), std::string::npos) << part;
    }

    ::testing::internal::CaptureStdout();
    const HostRun version = run_host(testing::UNTIL_KEY, {"--version"});
    const std::string version_text = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.errors, "");
    EXPECT_TRUE(std::regex_match(version_text, std::regex("test [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version_text;
}

TEST(CommandLine, ChecksOutputsWithoutLeavingFilesBehind) {
    testing::ScratchDirectory dir;
    testing::write_text(dir / "old.json", "kept");
    const HostRun run =
        run_host(testing::UNTIL_KEY,
                 {"--headless", "--report", dir / "old.json", "--wav", dir / "new.wav", "--shot",
                  "1:" + (dir / "new.png"), "--frames", dir / "old.json/frames"});
    EXPECT_EQ(run.status, 2);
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
