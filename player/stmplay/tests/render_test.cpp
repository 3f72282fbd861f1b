// WAV renders through the real executable: the demo's songs come out sample for sample as the
// player mixes them, for as long as asked or else for one pass of the song; with --force any
// file long enough to hold a header plays, random bytes included.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "embedded/player_tables.h"
#include "host/tests/test_files.h"
#include "player/player_engine.h"
#include "player/stmplay/tests/run_stmplay.h"
#include "player/stmplay/tests/wav_data.h"
#include "player/tests/test_module.h"

namespace retrace {
namespace {

using testing::read_bytes;
using testing::read_wav;
using testing::run_stmplay;
using testing::ScratchDirectory;
using testing::StmPlayRun;
using testing::WavData;

const std::string ASSETS = RETRACE_ASSETS_DIR;

// The timer interrupts at 1,193,181.67 / 149 Hz; the WAV header holds that rounded, 8008.
constexpr uint32_t HEADER_RATE = 8008;
constexpr double TIMER_RATE = 14'318'180.0 / 12 / 149;

// The player alone, as its mixer interrupt drives it, with no machine around it.
std::vector<uint8_t> player_output(std::span<const uint8_t> module, size_t samples) {
    PlayerEngine engine(embedded::player_tables().first<PLAYER_TABLES_SIZE>(), module);
    engine.set_mix_rate(MIX_RATE);
    engine.init_module();
    std::vector<uint8_t> output;
    while (output.size() < samples) {
        output.push_back(engine.mix_voices());
        if (--engine.state.samples_left == 0) engine.player_tick();
    }
    return output;
}

// Checks a run that should have rendered `seconds` of virtual time, and returns the sound.
WavData expect_render(const StmPlayRun& run, const std::string& wav, double seconds) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.out, "");
    WavData data = read_wav(wav);
    EXPECT_EQ(data.sample_rate, HEADER_RATE);
    // One sample per timer interrupt from the mixer's start, a fraction of a sample period
    // after power-on (the set-up's port accesses), to the stop key at `seconds`.
    const auto samples = static_cast<double>(data.samples.size());
    EXPECT_LE(samples, seconds * TIMER_RATE);
    EXPECT_GT(samples, seconds * TIMER_RATE - 2);
    return data;
}

TEST(StmPlayRender, TheSongsComeOutAsThePlayerMixesThem) {
    struct Case {
        const char* song;
        const char* sound;
    };
    for (const Case& c : {Case{"greetings.stm", "sb"}, Case{"finale.stm", "covox"}}) {
        SCOPED_TRACE(c.song);
        ScratchDirectory dir;
        const std::string song = ASSETS + "/" + c.song;
        const StmPlayRun run =
            run_stmplay({song, "--wav", dir / "out.wav", "--seconds", "30", "--sound", c.sound});
        const WavData data = expect_render(run, dir / "out.wav", 30);
        const std::vector<uint8_t> module = read_bytes(song);
        ASSERT_GT(module.size(), 1168u);
        EXPECT_TRUE(data.samples == player_output(module, data.samples.size()));
    }
}

// Renders `module` and checks that it played as the player mixes it.
void expect_plays(const std::vector<uint8_t>& module, const std::vector<std::string>& options,
                  double expected_seconds) {
    ScratchDirectory dir;
    testing::write_text(dir / "in.stm", std::string(module.begin(), module.end()));
    std::vector<std::string> args{dir / "in.stm", "--wav", dir / "out.wav"};
    args.insert(args.end(), options.begin(), options.end());
    const WavData data = expect_render(run_stmplay(args), dir / "out.wav", expected_seconds);
    EXPECT_TRUE(data.samples == player_output(module, data.samples.size()));
}

// A song of `patterns` patterns whose every pattern starts a looping square wave at row 0.
testing::TestModule sounding_song(uint8_t patterns, std::initializer_list<uint8_t> order) {
    std::vector<uint8_t> square(32);
    for (size_t i = 0; i < square.size(); ++i) square[i] = i < 16 ? 0x40 : 0xC0;
    testing::TestModule module(patterns);
    module.order(order).sample(1, square, 0, 32);
    for (uint8_t p = 0; p < patterns; ++p) {
        module.cell(p, 0, 0, {.note = static_cast<uint8_t>(0x30 + p * 2), .instrument = 1});
    }
    return module;
}

testing::CellSpec jump_to(uint8_t entry) {
    return {.command = static_cast<uint8_t>(RowCommand::POSITION_JUMP), .parameter = entry};
}

TEST(StmPlayRender, WithoutSecondsRendersOnePassOfTheSongUpToWhereItLoops) {
    // Default speed: a row every 1000 samples, row 0 decoded at the first. The pass ends with
    // the sample sent in the interrupt that decodes the first repeated row.
    struct Case {
        const char* name;
        testing::TestModule module;
        size_t rows;
    };
    const Case cases[] = {
        {"the order list wraps at ORDER_END", sounding_song(2, {0, 1}), 128},
        {"a jump back to an entry already played",
         sounding_song(3, {0, 1, 2}).cell(2, 3, 1, jump_to(1)), 132},
        {"a jump forward is no loop; the wrap after it is",
         sounding_song(3, {0, 1, 2}).cell(0, 0, 2, jump_to(2)), 65},
        {"a jump to its own entry", sounding_song(1, {0}).cell(0, 9, 3, jump_to(0)), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        const std::vector<uint8_t> module(c.module.bytes().begin(), c.module.bytes().end());
        testing::write_text(dir / "in.stm", std::string(module.begin(), module.end()));
        const StmPlayRun run = run_stmplay({dir / "in.stm", "--rows", "--wav", dir / "out.wav"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(testing::line_count(run.out), c.rows);  // no row of the next pass
        const WavData data = read_wav(dir / "out.wav");
        EXPECT_EQ(data.samples.size(), c.rows * 1000 + 1);
        EXPECT_TRUE(data.samples == player_output(module, data.samples.size()));
    }
}

TEST(StmPlayRender, ASongThatNeverLoopsStopsAtHalfAnHour) {
    // Speed 0: every tick lasts 65,536 samples, so one pattern takes 44 minutes.
    testing::TestModule module = sounding_song(1, {0});
    module.cell(0, 0, 1, {.command = static_cast<uint8_t>(RowCommand::SET_SPEED), .parameter = 0});
    expect_plays({module.bytes().begin(), module.bytes().end()}, {}, 30 * 60);
}

TEST(StmPlayRender, AForcedEndlessFileIsReadAsFarAsThePlayerReaches) {
    ScratchDirectory dir;
    expect_render(run_stmplay({"/dev/zero", "--force", "--wav", dir / "out.wav", "--seconds", "1"}),
                  dir / "out.wav", 1);
}

TEST(StmPlayRender, ForcedRandomFilesPlayAsThePlayerMixesThem) {
    // Every field random: note bytes beyond the note table, speed 0, jumps past the order
    // list, patterns and samples beyond the file's end. The sanitizer build checks that none
    // of it reaches outside the buffers.
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::vector<uint8_t> module(1168 + random() % 200'000);
        for (uint8_t& byte : module) byte = static_cast<uint8_t>(random());
        expect_plays(module, {"--force", "--seconds", "10"}, 10);
    }
}

}  // namespace
}  // namespace retrace
