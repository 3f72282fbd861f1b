// Moving about in a window run: the key log and its replay, pause, frame steps and seeks (each
// landing on the frame that --shot writes for the same keys), and a new future typed after
// going back. Window runs on SDL's offscreen drivers, paced to the wall clock, kept short.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "host/run/key_script.h"
#include "host/run/time_text.h"
#include "host/tests/host_runner.h"
#include "host/tests/scoped_environment.h"
#include "host/tests/test_files.h"
#include "host/tests/test_program.h"

namespace retrace {
namespace {

namespace fs = std::filesystem;
using testing::HostRun;
using testing::read_bytes;
using testing::read_text;
using testing::report_field;
using testing::run_host;
using testing::UserAction;
using testing::UserKey;

constexpr UserKey key(SDL_Scancode scancode, int modifiers = KMOD_NONE) {
    return {scancode, modifiers};
}
constexpr UserKey ctrl(SDL_Scancode scancode) {
    return {scancode, KMOD_LCTRL};
}

// Every file of a folder, by name.
std::vector<std::pair<std::string, std::vector<uint8_t>>> files_in(const std::string& dir) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files.emplace_back(entry.path().filename().string(), read_bytes(entry.path().string()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

class WindowTransport : public ::testing::Test {
  protected:
    // Saved frames go to the current folder.
    WindowTransport() : before_(fs::current_path()) { fs::current_path(dir_ / ""); }
    ~WindowTransport() override {
        fs::current_path(before_);
        testing::set_user_actions({});
    }

    // The frames the window saved (Ctrl+S) in the current folder, by name.
    static std::vector<std::string> saved_frames() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(".")) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("test-") && name.ends_with(".png")) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // What --shot writes headless for the time in a saved frame's name ("test-0.314.png").
    std::vector<uint8_t> headless_shot(const std::string& saved, const std::string& keys) {
        const std::string time = saved.substr(5, saved.size() - 9);
        std::vector<std::string> args{"--headless", "--max-seconds", "10", "--shot",
                                      time + ":" + (dir_ / "headless.png")};
        if (!keys.empty()) args.insert(args.end(), {"--keys", keys});
        run_host(testing::UNTIL_KEY, args);
        return read_bytes(dir_ / "headless.png");
    }

    testing::ScopedEnvironment video_{"SDL_VIDEODRIVER", "dummy"};
    testing::ScopedEnvironment audio_{"SDL_AUDIODRIVER", "dummy"};
    testing::ScratchDirectory dir_;
    fs::path before_;
};

TEST_F(WindowTransport, SavedKeysReplayTheLiveRunFrameForFrameAndByteForByte) {
    const HostRun live =
        run_host(testing::TYPES_IN_WINDOW, {"--scale", "1", "--frames", dir_ / "live", "--wav",
                                            dir_ / "live.wav", "--save-keys", dir_ / "keys.txt"});
    ASSERT_EQ(live.status, 0) << live.errors;
    // Shift+Q typed live is logged as Q, at the tick the machine took it.
    const std::string saved = read_text(dir_ / "keys.txt");
    ASSERT_EQ(parse_key_script(saved.substr(0, saved.size() - 1)).size(), 1u) << saved;
    EXPECT_TRUE(saved.ends_with(":Q\n")) << saved;

    const HostRun replay =
        run_host(testing::UNTIL_KEY, {"--headless", "--keys", "@" + (dir_ / "keys.txt"), "--frames",
                                      dir_ / "replay", "--wav", dir_ / "replay.wav"});
    ASSERT_EQ(replay.status, 0) << replay.errors;
    EXPECT_EQ(files_in(dir_ / "live"), files_in(dir_ / "replay"));
    EXPECT_EQ(read_bytes(dir_ / "live.wav"), read_bytes(dir_ / "replay.wav"));
}

TEST_F(WindowTransport, EachMoveShowsTheFrameThatShotWritesAtItsTime) {
    struct Case {
        const char* what;
        std::vector<UserAction> actions;
        const char* max_seconds;
    };
    const Case cases[] = {
        {"two frames back while paused, then play on",
         {{0.3,
           {ctrl(SDL_SCANCODE_SPACE), ctrl(SDL_SCANCODE_COMMA), ctrl(SDL_SCANCODE_COMMA),
            ctrl(SDL_SCANCODE_S), key(SDL_SCANCODE_PAUSE)}}},
         "0.5"},
        {"5 s back replays from the start, and the run plays on from there",
         {{0.4, {ctrl(SDL_SCANCODE_LEFT)}}, {0.25, {ctrl(SDL_SCANCODE_S)}}},
         "0.5"},
        {"5 s forward runs ahead",
         {{0.1, {ctrl(SDL_SCANCODE_RIGHT)}}, {5.15, {ctrl(SDL_SCANCODE_S)}}},
         "5.3"},
        {"a frame forward while paused",
         {{0.2,
           {key(SDL_SCANCODE_PAUSE), ctrl(SDL_SCANCODE_PERIOD), ctrl(SDL_SCANCODE_PERIOD),
            ctrl(SDL_SCANCODE_S), ctrl(SDL_SCANCODE_SPACE)}}},
         "0.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& old : saved_frames()) fs::remove(old);
        testing::set_user_actions(c.actions);
        const HostRun run =
            run_host(testing::ACTS_IN_WINDOW,
                     {"--scale", "1", "--max-seconds", c.max_seconds, "--report", dir_ / "r.json"});
        // Transport keys never reach the program, which ends only on a key: the time runs out.
        EXPECT_EQ(run.status, 3) << run.errors;
        EXPECT_EQ(report_field(read_text(dir_ / "r.json"), "bios_keys"), "\"\"");
        const std::vector<std::string> saved = saved_frames();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(read_bytes(saved[0]), headless_shot(saved[0], ""));
    }
}

TEST_F(WindowTransport, ARunThatEndsWhilePausedHoldsItsLastFrameToGoBackFrom) {
    // Paused, y typed and frames stepped until the program takes the key and ends: the window
    // stays on the last frame, saves it, goes a frame back by a replay, saves that, and plays on
    // to the end, where it closes.
    std::vector<UserKey> keys{ctrl(SDL_SCANCODE_SPACE), key(SDL_SCANCODE_Y)};
    keys.insert(keys.end(), 8, ctrl(SDL_SCANCODE_PERIOD));
    keys.insert(keys.end(), {ctrl(SDL_SCANCODE_S), ctrl(SDL_SCANCODE_COMMA), ctrl(SDL_SCANCODE_S),
                             key(SDL_SCANCODE_PAUSE)});
    testing::set_user_actions({{0.2, keys}});
    const HostRun run =
        run_host(testing::ACTS_IN_WINDOW, {"--scale", "1", "--max-seconds", "5", "--report",
                                           dir_ / "r.json", "--save-keys", dir_ / "keys.txt"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(report_field(read_text(dir_ / "r.json"), "exit"), "\"terminated\"");
    const std::vector<std::string> saved = saved_frames();
    ASSERT_EQ(saved.size(), 2u);
    std::string typed = read_text(dir_ / "keys.txt");
    typed.pop_back();
    for (const std::string& frame : saved) {
        EXPECT_EQ(read_bytes(frame), headless_shot(frame, typed)) << frame;
    }
}

TEST_F(WindowTransport, ThePanelAndTheLookChangeNothingOfTheRun) {
    testing::set_user_actions({{0.1, {ctrl(SDL_SCANCODE_I)}},
                               {0.2, {ctrl(SDL_SCANCODE_L)}},
                               {0.3, {ctrl(SDL_SCANCODE_I), ctrl(SDL_SCANCODE_L)}}});
    const HostRun shown =
        run_host(testing::ACTS_IN_WINDOW, {"--scale", "1", "--max-seconds", "0.5", "--frames",
                                           dir_ / "shown", "--wav", dir_ / "shown.wav"});
    EXPECT_EQ(shown.status, 3) << shown.errors;
    // Opened with both, too.
    const HostRun opened =
        run_host(testing::UNTIL_KEY, {"--scale", "1", "--max-seconds", "0.5", "--inspect", "--look",
                                      "crt", "--wav", dir_ / "opened.wav"});
    EXPECT_EQ(opened.status, 3) << opened.errors;
    const HostRun headless =
        run_host(testing::UNTIL_KEY, {"--headless", "--max-seconds", "0.5", "--frames",
                                      dir_ / "headless", "--wav", dir_ / "headless.wav"});
    ASSERT_EQ(headless.status, 3) << headless.errors;
    EXPECT_EQ(files_in(dir_ / "shown"), files_in(dir_ / "headless"));
    EXPECT_EQ(read_bytes(dir_ / "shown.wav"), read_bytes(dir_ / "headless.wav"));
    EXPECT_EQ(read_bytes(dir_ / "opened.wav"), read_bytes(dir_ / "headless.wav"));
}

TEST_F(WindowTransport, AKeyTypedAfterGoingBackReplacesTheOldFuture) {
    // The script's x would end the run at 0.3 s; going back to the start and typing y at 0.1 s
    // makes a new course, which the saved keys then tell.
    testing::set_user_actions({{0.2, {ctrl(SDL_SCANCODE_HOME)}}, {0.1, {key(SDL_SCANCODE_Y)}}});
    const HostRun run = run_host(testing::ACTS_IN_WINDOW,
                                 {"--scale", "1", "--keys", "0.3:x", "--max-seconds", "1",
                                  "--report", dir_ / "r.json", "--save-keys", dir_ / "keys.txt"});
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string report = read_text(dir_ / "r.json");
    EXPECT_EQ(report_field(report, "bios_keys"), "\"y\"");
    EXPECT_LT(std::stod(report_field(report, "virtual_seconds")), 0.3);
    const std::string saved = read_text(dir_ / "keys.txt");
    const auto keys = parse_key_script(saved.substr(0, saved.size() - 1));
    ASSERT_EQ(keys.size(), 1u) << saved;
    EXPECT_EQ(keys[0].key.scan_code, 0x15);  // y
}

}  // namespace
}  // namespace retrace
