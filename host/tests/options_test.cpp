#include "host/run/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/run/time_text.h"
#include "host/run/usage_error.h"

namespace retrace {
namespace {

HostOptions parse(std::vector<const char*> args) {
    return parse_host_options(args);
}

TEST(ParseSeconds, AcceptsOnlyPlainDecimals) {
    struct Case {
        const char* text;
        std::optional<Tick> ticks;
    };
    const Case cases[] = {
        {"0", 0},
        {"2", 2 * MASTER_HZ},
        {"0.5", MASTER_HZ / 2},
        {".25", seconds_to_ticks(0.25)},
        {"31.", 31 * MASTER_HZ},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1.2.3", std::nullopt},
        {" 1", std::nullopt},
        {"1s", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_seconds(c.text), c.ticks) << "'" << c.text << "'";
}

TEST(HostOptions, ReadsEveryOption) {
    const HostOptions options = parse(
        {"--headless",         "--keys",   "0.5:y",   "--keys=1:esc", "--shot",  "2:a.png",
         "--shot=3.5:b:c.png", "--frames", "frames",  "--wav",        "out.wav", "--report=r.json",
         "--max-seconds",      "12.5",     "--sound", "covox",        "--scale", "2",
         "--fullscreen",       "--video",  "run.mp4", "--filter",     "none",    "--quiet",
         "--machine",          "386SX16"});
    EXPECT_TRUE(options.headless);
    ASSERT_EQ(options.keys.size(), 2u);
    EXPECT_EQ(options.keys[0].when, MASTER_HZ / 2);
    EXPECT_EQ(options.keys[1].key.scan_code, 0x01);
    ASSERT_EQ(options.shots.size(), 2u);
    EXPECT_EQ(options.shots[0].when, 2 * MASTER_HZ);
    EXPECT_EQ(options.shots[0].path, "a.png");
    EXPECT_EQ(options.shots[1].path, "b:c.png");  // the time ends at the first colon
    EXPECT_EQ(options.frames_dir, "frames");
    EXPECT_EQ(options.wav_path, "out.wav");
    EXPECT_EQ(options.report_path, "r.json");
    EXPECT_EQ(options.deadline(), seconds_to_ticks(12.5));
    EXPECT_EQ(options.sound, SoundHardware::COVOX_ONLY);
    EXPECT_EQ(options.scale, 2);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_EQ(options.video_path, "run.mp4");
    EXPECT_EQ(options.filter, OutputFilter::NONE);
    EXPECT_TRUE(options.quiet);
    EXPECT_EQ(options.machine_config().profile.cpu_hz, 16'000'000u);
    EXPECT_EQ(options.machine_config().sound, SoundHardware::COVOX_ONLY);
}

TEST(HostOptions, Defaults) {
    const HostOptions window = parse({});
    EXPECT_FALSE(window.headless);
    EXPECT_EQ(window.sound, SoundHardware::SB_AND_COVOX);
    EXPECT_EQ(window.deadline(), NEVER);  // a window runs until the program ends or is closed
    EXPECT_EQ(window.scale, HostOptions::DEFAULT_SCALE);
    EXPECT_EQ(window.filter, OutputFilter::CARD);  // what a listener hears
    EXPECT_FALSE(window.quiet);
    EXPECT_EQ(window.machine.cpu_hz, MachineProfile{}.cpu_hz);
    EXPECT_EQ(parse({"--headless"}).deadline(), 600 * MASTER_HZ);
    EXPECT_EQ(parse({"--sound", "none"}).sound, SoundHardware::NONE);
    EXPECT_EQ(parse({"--sound", "sb"}).sound, SoundHardware::SB_AND_COVOX);
}

TEST(HostOptions, RejectsBadCommandLinesNamingTheBadPart) {
    struct Case {
        std::vector<const char*> args;
        const char* message_part;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--keys"}, "--keys needs a value"},
        {{"--keys", "0.5y"}, "'0.5y' is not T:KEY"},
        {{"--keys", "abc:y"}, "'abc' in 'abc:y' is not a time"},
        {{"--keys", "1:nokey"}, "'nokey' in '1:nokey' is not a key"},
        {{"--keys", "1:y,"}, "trailing comma"},
        {{"--shot", "2.png"}, "--shot: '2.png' is not T:FILE"},
        {{"--shot", "2:"}, "--shot: '2:' is not T:FILE"},
        {{"--shot", "two:a.png"}, "--shot: 'two' is not a number"},
        {{"--max-seconds", "ten"}, "--max-seconds: 'ten' is not a number"},
        {{"--max-seconds", "-5"}, "--max-seconds: '-5' is not a number"},
        {{"--max-seconds", "0"}, "--max-seconds: must be more than 0"},
        {{"--sound", "adlib"}, "--sound: 'adlib' is not sb, covox or none"},
        {{"--filter", "bright"}, "--filter: 'bright' is not card or none"},
        {{"--machine", "486"},
         "--machine: '486' is not one of 386sx16, 386dx33, 486dx33, 486dx2-66, pentium90"},
        {{"--scale", "0"}, "--scale: '0' is not a whole number"},
        {{"--scale", "1.5"}, "--scale: '1.5' is not a whole number"},
        {{"--scale", "99"}, "--scale: '99' is not a whole number"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--wav", "a.wav", "--wav", "b.wav"}, "--wav given twice"},
        {{"--report="}, "--report: empty path"},
        {{"--keys", "@/nonexistent/keys.txt"}, "--keys: cannot read '/nonexistent/keys.txt'"},
        {{"--from", "soon"}, "--from: 'soon' is not a number"},
        {{"--from", "5", "--max-seconds", "5"}, "--from: the run has ended by then"},
        {{"--save-keys", "a", "--save-keys", "b"}, "--save-keys given twice"},
    };
    for (const Case& c : cases) {
        try {
            parse(c.args);
            ADD_FAILURE() << "accepted " << c.args.front();
        } catch (const UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
                << "message: " << error.what();
        }
    }
}

}  // namespace
}  // namespace retrace
