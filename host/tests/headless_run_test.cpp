// Whole runs of the headless front end on a small program: exit routes, the audit, the outputs
// and their timing, and determinism.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "host/run/key_script.h"
#include "host/run/self_executable.h"
#include "host/run/time_text.h"
#include "host/tests/host_runner.h"
#include "host/tests/test_files.h"
#include "host/tests/test_program.h"

namespace retrace {
namespace {

using testing::HostRun;
using testing::read_bytes;
using testing::read_text;
using testing::report_field;
using testing::run_host;

TEST(HeadlessRun, EndsThroughDosAndReportsTheAuditedMachine) {
    testing::ScratchDirectory dir;
    const HostRun run = run_host(testing::UNTIL_KEY,
                                 {"--headless", "--keys", "0.3:\"", "--report", dir / "r.json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    const std::string report = read_text(dir / "r.json");
    EXPECT_EQ(report_field(report, "program"), "\"test\"");
    EXPECT_EQ(report_field(report, "exit"), "\"terminated\"");
    EXPECT_EQ(report_field(report, "video_mode"), "3");
    EXPECT_EQ(report_field(report, "timer_divisor"), "0");
    EXPECT_EQ(report_field(report, "vectors_restored"), "true");
    EXPECT_EQ(report_field(report, "sound_device"), "\"sb\"");
    EXPECT_EQ(report_field(report, "bios_keys"), R"("\"")");  // typed with Shift, JSON-escaped
    // The key arrives at 0.3 s and the program notices it within a frame.
    const double seconds = std::stod(report_field(report, "virtual_seconds"));
    EXPECT_GE(seconds, 0.3);
    EXPECT_LT(seconds, 0.3 + 2 / 70.0);
    EXPECT_NEAR(std::stod(report_field(report, "frames")), seconds * 70, 2);
    EXPECT_NE(report_field(report, "samples"), "0");
}

TEST(HeadlessRun, EachWayOfEndingHasItsStatusAndReport) {
    struct Case {
        const ProgramInfo& program;
        std::vector<std::string> args;
        int status;
        const char* exit;
        const char* error_part;  // nullptr: nothing on standard error
        const char* vectors_restored;
        const char* timer_divisor;
    };
    const Case cases[] = {
        {testing::UNTIL_KEY, {"--keys", "0.1:x"}, 0, "\"terminated\"", nullptr, "true", "0"},
        {testing::UNTIL_KEY,
         {"--max-seconds", "0.5"},
         3,
         "\"timeout\"",
         "time limit",
         "false",
         "149"},
        {testing::FAILS,
         {},
         1,
         "\"error\"",
         "test: the test program failed on purpose",
         "false",
         "149"},
        {testing::LEAVES_TIMER_HOOKED,
         {"--keys", "0.1:x"},
         0,
         "\"terminated\"",
         nullptr,
         "false",
         "149"},
    };
    for (const Case& c : cases) {
        testing::ScratchDirectory dir;
        std::vector<std::string> args{"--headless", "--report", dir / "r.json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostRun run = run_host(c.program, args);
        SCOPED_TRACE(c.exit);
        EXPECT_EQ(run.status, c.status);
        if (c.error_part) {
            EXPECT_EQ(testing::line_count(run.errors), 1u) << run.errors;
            EXPECT_NE(run.errors.find(c.error_part), std::string::npos) << run.errors;
        } else {
            EXPECT_EQ(run.errors, "");
        }
        const std::string report = read_text(dir / "r.json");
        EXPECT_EQ(report_field(report, "exit"), c.exit);
        EXPECT_EQ(report_field(report, "vectors_restored"), c.vectors_restored);
        EXPECT_EQ(report_field(report, "timer_divisor"), c.timer_divisor);
    }
}

TEST(HeadlessRun, GivesUpExactlyAtTheTimeLimit) {
    testing::ScratchDirectory dir;
    const HostRun run = run_host(
        testing::UNTIL_KEY, {"--headless", "--max-seconds", "1.25", "--report", dir / "r.json"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(report_field(read_text(dir / "r.json"), "virtual_seconds"), "1.25");
}

TEST(HeadlessRun, FitsTheSoundHardwareTheOptionNames) {
    struct Case {
        const char* sound;
        const char* device;
        bool plays;
    };
    const Case cases[] = {
        {"sb", "\"sb\"", true}, {"covox", "\"covox\"", true}, {"none", "\"none\"", false}};
    for (const Case& c : cases) {
        testing::ScratchDirectory dir;
        const HostRun run = run_host(
            testing::UNTIL_KEY,
            {"--headless", "--keys", "0.1:x", "--sound", c.sound, "--report", dir / "r.json"});
        EXPECT_EQ(run.status, 0);
        const std::string report = read_text(dir / "r.json");
        EXPECT_EQ(report_field(report, "sound_device"), c.device) << c.sound;
        EXPECT_EQ(report_field(report, "samples") != "0", c.plays) << c.sound;
    }
}

TEST(HeadlessRun, WritesEverySoundByteAtTheTimersRate) {
    testing::ScratchDirectory dir;
    const HostRun run = run_host(testing::UNTIL_KEY, {"--headless", "--keys", "0.2:x", "--wav",
                                                      dir / "a.wav", "--report", dir / "r.json"});
    ASSERT_EQ(run.status, 0);
    const auto wav = read_bytes(dir / "a.wav");
    const uint32_t data_size = testing::le32(wav, 40);
    EXPECT_EQ(testing::le32(wav, 24), 8008u);
    EXPECT_EQ(std::to_string(data_size), report_field(read_text(dir / "r.json"), "samples"));
    ASSERT_GE(wav.size(), 44u + data_size);
    for (uint32_t i = 0; i < data_size; ++i) ASSERT_EQ(wav[44 + i], static_cast<uint8_t>(i)) << i;
}

// The ticks at which the test program's frames are complete, run on a machine like the host's.
std::vector<Tick> retrace_times(const char* key_script) {
    struct Recorder : MachineObserver {
        void on_vertical_retrace(Tick when) override { retraces.push_back(when); }
        std::vector<Tick> retraces;
    } recorder;
    const std::vector<uint8_t> own_file = read_own_executable();
    Machine machine(MachineConfig{.program_dos_name = "TEST.EXE", .program_file = own_file});
    type_scan_codes(machine.keyboard(), scan_codes_for(parse_key_script(key_script)));
    machine.set_observer(&recorder);
    try {
        testing::UNTIL_KEY.run(machine);
    } catch (const ProgramTerminated&) {
    }
    return recorder.retraces;
}

std::string seconds_text(Tick ticks) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9f", ticks_to_seconds(ticks));
    EXPECT_EQ(parse_seconds(text), ticks);
    return text;
}

TEST(HeadlessRun, ShotsShowTheFrameOnDisplayAtTheirTime) {
    const char* keys = "0.2:x";
    const std::vector<Tick> retraces = retrace_times(keys);
    ASSERT_GT(retraces.size(), 10u);
    testing::ScratchDirectory dir;
    struct Shot {
        std::string time;
        size_t frame;  // numbered as in --frames, from 1
    };
    const Shot shots[] = {
        {"0", 1},  // before the first frame is complete: the first frame
        {seconds_text(retraces[4] - 1), 4},
        {seconds_text(retraces[4]), 5},  // the retrace began at the shot's time
        {seconds_text(retraces[9] + 1), 10},
        {"1000", retraces.size()},  // after the program ended: the last frame
    };
    std::vector<std::string> args{"--headless",   "--keys",   keys,          "--frames",
                                  dir / "frames", "--report", dir / "r.json"};
    for (size_t i = 0; i < std::size(shots); ++i) {
        args.push_back("--shot");
        args.push_back(shots[i].time + ":" + (dir / ("shot" + std::to_string(i) + ".png")));
    }
    const HostRun run = run_host(testing::UNTIL_KEY, args);
    ASSERT_EQ(run.status, 0);
    // The shot after the end says so, and nothing else is said.
    EXPECT_TRUE(run.errors.starts_with("test: --shot 1000:" + (dir / "shot4.png") +
                                       " lies past the end of the run at 0.2"))
        << run.errors;
    EXPECT_TRUE(run.errors.ends_with(" virtual seconds: it holds the last frame\n")) << run.errors;
    EXPECT_EQ(testing::line_count(run.errors), 1u);

    EXPECT_EQ(report_field(read_text(dir / "r.json"), "frames"), std::to_string(retraces.size()));
    const auto frame_count = std::distance(std::filesystem::directory_iterator(dir / "frames"),
                                           std::filesystem::directory_iterator{});
    EXPECT_EQ(static_cast<size_t>(frame_count), retraces.size());
    for (size_t i = 0; i < std::size(shots); ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%06zu.png", shots[i].frame);
        const auto shot = read_bytes(dir / ("shot" + std::to_string(i) + ".png"));
        ASSERT_FALSE(shot.empty()) << shots[i].time;
        EXPECT_EQ(shot, read_bytes(dir / (std::string("frames/") + name)))
            << "shot at " << shots[i].time;
        // Neighbouring frames differ, so the comparison pins the frame exactly.
        if (shots[i].frame > 1) {
            std::snprintf(name, sizeof name, "%06zu.png", shots[i].frame - 1);
            EXPECT_NE(shot, read_bytes(dir / (std::string("frames/") + name)));
        }
    }
}

TEST(HeadlessRun, TheSameRunTwiceGivesTheSameOutputs) {
    testing::ScratchDirectory first, second;
    for (const auto* dir : {&first, &second}) {
        const HostRun run =
            run_host(testing::UNTIL_KEY, {"--headless", "--keys", "0.25:a,0.3:B", "--shot",
                                          "0.1:" + (*dir / "s.png"), "--frames", *dir / "frames",
                                          "--wav", *dir / "a.wav", "--report", *dir / "r.json"});
        ASSERT_EQ(run.status, 0);
    }
    for (const std::string name :
         {"s.png", "a.wav", "r.json", "frames/000001.png", "frames/000010.png"}) {
        EXPECT_EQ(read_bytes(first / name), read_bytes(second / name)) << name;
        EXPECT_FALSE(read_bytes(first / name).empty()) << name;
    }
}

TEST(HeadlessRun, FromWritesFramesAndSoundFromItsTimeOnAndShotsAtTheirOwn) {
    testing::ScratchDirectory dir;
    ASSERT_EQ(run_host(testing::UNTIL_KEY, {"--headless", "--keys", "0.5:x", "--frames",
                                            dir / "whole", "--wav", dir / "whole.wav"})
                  .status,
              0);
    ASSERT_EQ(run_host(testing::UNTIL_KEY,
                       {"--headless", "--keys", "0.5:x", "--from", "0.3", "--frames", dir / "part",
                        "--wav", dir / "part.wav", "--shot", "0.1:" + (dir / "s.png")})
                  .status,
              0);
    // The frames from the first one completed at 0.3 s on, numbered from 1.
    const size_t skipped = static_cast<size_t>(0.3 * 70.086);
    for (size_t n = 1; n <= 3; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "part/%06zu.png", n);
        char whole_name[32];
        std::snprintf(whole_name, sizeof whole_name, "whole/%06zu.png", n + skipped);
        EXPECT_EQ(read_bytes(dir / name), read_bytes(dir / whole_name)) << name;
    }
    // The sound bytes from 0.3 s on: the end of the whole run's.
    const std::vector<uint8_t> all = read_bytes(dir / "whole.wav");
    const std::vector<uint8_t> tail = read_bytes(dir / "part.wav");
    constexpr size_t HEADER = 44;
    ASSERT_GT(tail.size(), HEADER);
    const size_t bytes = tail.size() - HEADER;
    EXPECT_NEAR(static_cast<double>(all.size() - HEADER - bytes), 0.3 * 8008, 0.01 * 8008);
    EXPECT_TRUE(std::equal(tail.begin() + HEADER, tail.end(), all.end() - bytes));
    EXPECT_FALSE(read_bytes(dir / "s.png").empty());
}

}  // namespace
}  // namespace retrace
