// Whole runs of the window front end on SDL's offscreen drivers: it paces to the wall clock, so
// these runs are kept to a fraction of a second.
#include <gtest/gtest.h>

#include <csignal>

#include "host/tests/host_runner.h"
#include "host/tests/scoped_environment.h"
#include "host/tests/sound_measure.h"
#include "host/tests/test_files.h"
#include "host/tests/test_program.h"

namespace retrace {
namespace {

using testing::HostRun;
using testing::read_bytes;
using testing::read_text;
using testing::report_field;
using testing::run_host;

class WindowRun : public ::testing::Test {
  protected:
    testing::ScopedEnvironment video_{"SDL_VIDEODRIVER", "dummy"};
    testing::ScopedEnvironment audio_{"SDL_AUDIODRIVER", "dummy"};
    testing::ScratchDirectory dir_;
};

TEST_F(WindowRun, RunsTheProgramToItsEndWithShotsAndReport) {
    const HostRun run =
        run_host(testing::UNTIL_KEY, {"--keys", "0.2:x", "--scale", "1", "--shot",
                                      "0.1:" + (dir_ / "window.png"), "--report", dir_ / "r.json"});
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string report = read_text(dir_ / "r.json");
    EXPECT_EQ(report_field(report, "exit"), "\"terminated\"");
    EXPECT_EQ(report_field(report, "bios_keys"), "\"x\"");

    // Scripted keys are typed at their virtual times, so the picture is the headless one.
    ASSERT_EQ(run_host(testing::UNTIL_KEY, {"--headless", "--keys", "0.2:x", "--shot",
                                            "0.1:" + (dir_ / "headless.png")})
                  .status,
              0);
    EXPECT_EQ(read_bytes(dir_ / "window.png"), read_bytes(dir_ / "headless.png"));
}

TEST_F(WindowRun, WithoutASoundCardPlaysOnSilentlyAndSaysSoOnce) {
    // ALSA with a card that is not there: the sound library's own complaints stay unseen.
    testing::ScopedEnvironment audio("SDL_AUDIODRIVER", "alsa");
    testing::ScopedEnvironment device("AUDIODEV", "hw:97");
    const HostRun run = run_host(testing::UNTIL_KEY,
                                 {"--keys", "0.2:x", "--scale", "1", "--report", dir_ / "r.json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "test: no audio device to play on: the window runs silently\n");
    EXPECT_EQ(report_field(read_text(dir_ / "r.json"), "exit"), "\"terminated\"");
}

TEST_F(WindowRun, ClosingTheWindowOrCtrlCEndsTheRunWithStatusZero) {
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    for (const ProgramInfo* program : {&testing::CLOSES_WINDOW, &testing::PRESSES_CTRL_C}) {
        const HostRun run = run_host(*program, {"--max-seconds", "2", "--report", dir_ / "r.json"});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        const std::string report = read_text(dir_ / "r.json");
        EXPECT_EQ(report_field(report, "exit"), "\"closed\"");
        // Stopped at the retrace after the request: frame 6.
        EXPECT_EQ(report_field(report, "frames"), "6");
    }
    // Ctrl-C has its earlier handling back once the run is over.
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(WindowRun, TypesHostKeysIntoThePcKeepingAltEnterForItself) {
    const HostRun run = run_host(testing::TYPES_IN_WINDOW, {"--report", dir_ / "r.json"});
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string report = read_text(dir_ / "r.json");
    EXPECT_EQ(report_field(report, "exit"), "\"terminated\"");
    EXPECT_EQ(report_field(report, "bios_keys"), "\"Q\"");  // no Enter before it
}

TEST_F(WindowRun, HonoursTheTimeLimit) {
    const HostRun run = run_host(
        testing::UNTIL_KEY, {"--fullscreen", "--max-seconds", "0.2", "--report", dir_ / "r.json"});
    EXPECT_EQ(run.status, 3) << run.errors;
    EXPECT_EQ(report_field(read_text(dir_ / "r.json"), "exit"), "\"timeout\"");
}

TEST_F(WindowRun, PlaysTheSoundThroughTheCardsFilterUnlessToldOtherwise) {
    // SDL's disk audio driver writes what the device plays into a file. The test program's
    // sawtooth jumps from the top level to the bottom every 256 bytes.
    const std::string played = dir_ / "played.raw";
    testing::ScopedEnvironment disk_audio("SDL_AUDIODRIVER", "disk");
    testing::ScopedEnvironment disk_file("SDL_DISKAUDIOFILE", played.c_str());
    auto edge_energy = [&](std::vector<std::string> filter) {
        std::vector<std::string> args{"--keys", "0.3:x", "--scale", "1"};
        args.insert(args.end(), filter.begin(), filter.end());
        const HostRun run = run_host(testing::UNTIL_KEY, args);
        EXPECT_EQ(run.status, 0) << run.errors;
        return testing::edge_energy(testing::samples_of(read_bytes(played)));
    };
    const double heard = edge_energy({});
    const double raw = edge_energy({"--filter", "none"});
    EXPECT_LT(heard * 2, raw);
}

}  // namespace
}  // namespace retrace
