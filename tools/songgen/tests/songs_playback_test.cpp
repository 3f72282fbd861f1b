// The committed songs played by the project's player, as its mixer interrupt drives it: the
// timing the generator reports must be what the player does, and the music must not drop out.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "embedded/player_tables.h"
#include "player/player_engine.h"
#include "tools/songgen/song_timing.h"
#include "tools/songgen/tests/module_reader.h"

namespace retrace::songgen {
namespace {

using testing::read_file;
using testing::read_module;

const std::string ASSETS = RETRACE_ASSETS_DIR;

struct Playback {
    std::vector<uint8_t> output;            // one byte per output sample, silence at 0x80
    std::optional<int64_t> order_two_from;  // the interrupt in which order_position became 2
    std::array<VoiceState, VOICE_COUNT> voices_at_end;  // when the last sample was mixed
};

Playback play(const std::vector<uint8_t>& module, int64_t samples) {
    PlayerEngine engine(embedded::player_tables().first<PLAYER_TABLES_SIZE>(), module);
    engine.set_mix_rate(MIX_RATE);
    engine.init_module();
    Playback playback;
    for (int64_t interrupt = 0; interrupt < samples; ++interrupt) {
        playback.output.push_back(engine.mix_voices());
        if (--engine.state.samples_left == 0) {
            engine.player_tick();
            if (!playback.order_two_from && engine.state.order_position == 2) {
                playback.order_two_from = interrupt;
            }
        }
    }
    playback.voices_at_end = engine.voices;
    return playback;
}

double rms(const std::vector<uint8_t>& output, int64_t from, int64_t to) {
    double sum = 0;
    for (int64_t i = from; i < to; ++i) sum += (output[i] - 128.0) * (output[i] - 128.0);
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(SongsPlayback, GreetingsReachesOrderPositionTwoWhenTheGeneratorSays) {
    const auto module = read_file(ASSETS + "/greetings.stm");
    const auto reached = order_position_reached(play_through(read_module(module).song), 2);
    ASSERT_TRUE(reached.has_value());
    const Playback playback = play(module, *reached + 2 * MIX_RATE);
    // The first row is decoded in the first interrupt, so the walk's sample counts are
    // interrupt numbers.
    EXPECT_EQ(playback.order_two_from, reached);
}

TEST(SongsPlayback, GreetingsLiftsAtOrderPositionTwo) {
    const auto module = read_file(ASSETS + "/greetings.stm");
    const int64_t reached = *order_position_reached(play_through(read_module(module).song), 2);
    const Playback playback = play(module, reached + 5 * MIX_RATE);
    const double before = rms(playback.output, reached - 2 * MIX_RATE, reached);
    const double after = rms(playback.output, reached + MIX_RATE / 8, reached + 4 * MIX_RATE);
    EXPECT_GT(after, 1.5 * before) << "before " << before << ", after " << after;
}

TEST(SongsPlayback, MusicNeverDropsOutBeforeTheLoop) {
    for (const char* name : {"greetings", "finale"}) {
        const auto module = read_file(ASSETS + "/" + name + ".stm");
        const int64_t length = play_through(read_module(module).song).loop_sample;
        const Playback playback = play(module, length);
        for (int64_t second = 1; second + 1 <= length / MIX_RATE; ++second) {
            EXPECT_GT(rms(playback.output, second * MIX_RATE, (second + 1) * MIX_RATE), 2)
                << name << " at " << second << " s";
        }
    }
}

// When the song starts over, nothing held at its end may drone on into its opening: every voice
// is silent, has played out its one-shot, or is given a new note by the first row.
TEST(SongsPlayback, NothingFromTheEndRingsIntoTheStart) {
    for (const char* name : {"greetings", "finale"}) {
        const auto module = read_file(ASSETS + "/" + name + ".stm");
        const auto view = read_module(module);
        const Playback playback = play(module, play_through(view.song).loop_sample);
        const Row& first_row = view.song.patterns[view.song.order[0]].rows[0];
        for (int voice = 0; voice < VOICE_COUNT; ++voice) {
            const VoiceState& state = playback.voices_at_end[voice];
            const bool finished =
                state.loop_end == NO_LOOP && state.position_integer() >= state.mixer.end;
            EXPECT_TRUE(state.mixer.volume == 0 || finished || first_row[voice].note != NO_NOTE)
                << name << " voice " << voice + 1 << " still sounds at volume "
                << +state.mixer.volume;
        }
    }
}

}  // namespace
}  // namespace retrace::songgen
