#include "host/output/run_report.h"

#include <gtest/gtest.h>

namespace retrace {
namespace {

TEST(JsonString, EscapesWhatJsonRequires) {
    struct Case {
        std::string_view text;
        const char* json;
    };
    const Case cases[] = {
        {"", R"("")"},
        {" ", R"(" ")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(a\b)", R"("a\\b")"},
        {"\r\n\t\b", R"("\r\n\t\b")"},
        {"\x1b", R"("\u001b")"},
        {"\x7f", R"("\u007f")"},
        {"\xe9", R"("\u00e9")"},
        {std::string_view("\0", 1), R"("\u0000")"},
    };
    for (const Case& c : cases) EXPECT_EQ(json_string(c.text), c.json);
}

TEST(RunReport, WritesEveryFieldInOrder) {
    const RunReport report{.program = "zoomer",
                           .exit = RunExit::TIMEOUT,
                           .virtual_seconds = 2.5,
                           .frames = 175,
                           .video_mode = 0x13,
                           .timer_divisor = 149,
                           .vectors_restored = false,
                           .sound_device = SoundDevice::COVOX,
                           .samples = 8008,
                           .bios_keys = "y\x1b",
                           .late_frames = 3,
                           .missed_retraces = 1,
                           .busy = 0.4375,
                           .started = {},
                           .programs = {}};
    EXPECT_EQ(to_json(report),
              "{\n"
              "  \"program\": \"zoomer\",\n"
              "  \"exit\": \"timeout\",\n"
              "  \"virtual_seconds\": 2.5,\n"
              "  \"frames\": 175,\n"
              "  \"video_mode\": 19,\n"
              "  \"timer_divisor\": 149,\n"
              "  \"vectors_restored\": false,\n"
              "  \"sound_device\": \"covox\",\n"
              "  \"samples\": 8008,\n"
              "  \"bios_keys\": \"y\\u001b\",\n"
              "  \"late_frames\": 3,\n"
              "  \"missed_retraces\": 1,\n"
              "  \"busy\": 0.4375\n"
              "}\n");
}

TEST(RunReport, ARunOfSeveralProgramsListsTheirEntriesWithTheirStart) {
    RunReport whole;
    whole.program = "demo";
    whole.exit = RunExit::CLOSED;
    whole.programs.emplace();
    EXPECT_NE(to_json(whole).find("  \"busy\": 0,\n  \"programs\": []\n}\n"), std::string::npos)
        << to_json(whole);

    RunReport entry;
    entry.program = "zoomer";
    entry.started = 51.5;
    entry.video_mode = 3;
    whole.programs->assign(2, entry);
    const std::string json = to_json(whole);
    const std::string entry_json =
        "    {\n"
        "      \"program\": \"zoomer\",\n"
        "      \"started\": 51.5,\n"
        "      \"exit\": \"terminated\",\n"
        "      \"virtual_seconds\": 0,\n"
        "      \"frames\": 0,\n"
        "      \"video_mode\": 3,\n"
        "      \"timer_divisor\": 0,\n"
        "      \"vectors_restored\": false,\n"
        "      \"sound_device\": \"none\",\n"
        "      \"samples\": 0,\n"
        "      \"bios_keys\": \"\",\n"
        "      \"late_frames\": 0,\n"
        "      \"missed_retraces\": 0,\n"
        "      \"busy\": 0\n"
        "    }";
    EXPECT_NE(json.find("  \"exit\": \"closed\",\n"), std::string::npos);
    EXPECT_NE(json.find("  \"programs\": [\n" + entry_json + ",\n" + entry_json + "\n  ]\n}\n"),
              std::string::npos)
        << json;
}

TEST(RunReport, NamesEachExitDeviceAndVideoMode) {
    RunReport report;
    const std::pair<RunExit, const char*> exits[] = {{RunExit::TERMINATED, "\"terminated\""},
                                                     {RunExit::CTRL_C, "\"ctrl_c\""},
                                                     {RunExit::TIMEOUT, "\"timeout\""},
                                                     {RunExit::CLOSED, "\"closed\""},
                                                     {RunExit::ERROR, "\"error\""}};
    for (const auto& [exit, name] : exits) {
        report.exit = exit;
        EXPECT_NE(to_json(report).find(std::string("\"exit\": ") + name), std::string::npos);
    }
    const std::pair<SoundDevice, const char*> devices[] = {{SoundDevice::SOUND_BLASTER, "\"sb\""},
                                                           {SoundDevice::COVOX, "\"covox\""},
                                                           {SoundDevice::NONE, "\"none\""}};
    for (const auto& [device, name] : devices) {
        report.sound_device = device;
        EXPECT_NE(to_json(report).find(std::string("\"sound_device\": ") + name),
                  std::string::npos);
    }
    const std::pair<std::optional<int>, const char*> modes[] = {
        {19, "19"}, {3, "3"}, {std::nullopt, "\"tweaked\""}};
    for (const auto& [mode, name] : modes) {
        report.video_mode = mode;
        EXPECT_NE(to_json(report).find(std::string("\"video_mode\": ") + name + ",\n"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace retrace
