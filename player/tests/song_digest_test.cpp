// The demo's two songs as the player plays them, pinned by a digest of their first seconds of
// sound: a change to the engine that alters a single sample byte shows here, whatever the
// other tests, which share the engine's own tables and rules, still agree on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "player/tests/player_fixture.h"

namespace retrace {
namespace {

using testing::PlayerOnMachine;

// FNV-1a, 64 bits.
uint64_t digest(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 0xCBF29CE484222325u;
    for (uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3u;
    return hash;
}

struct SongCase {
    const char* path;
    size_t samples;
    uint64_t digest;
};

// 1,193,181.67 / 149 timer interrupts a second: 32,031 samples in four seconds.
TEST(SongDigest, FirstFourSecondsOfEachSong) {
    for (const SongCase& c : {SongCase{ASSETS_DIR "/greetings.stm", 32031, 0x604646164BED5362},
                              SongCase{ASSETS_DIR "/finale.stm", 32031, 0x37E612749E09C95C}}) {
        std::ifstream in(c.path, std::ios::binary);
        const std::vector<uint8_t> song{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(song.empty()) << c.path;
        PlayerOnMachine pc(SoundHardware::SB_AND_COVOX, song);
        pc.player.install_mixer();
        pc.machine.advance_to(4 * MASTER_HZ);
        pc.player.remove_mixer();
        EXPECT_EQ(pc.log.bytes.size(), c.samples) << c.path;
        EXPECT_EQ(digest(pc.log.bytes), c.digest) << std::hex << c.path;
    }
}

}  // namespace
}  // namespace retrace
