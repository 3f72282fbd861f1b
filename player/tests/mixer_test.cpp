#include <gtest/gtest.h>

#include <vector>

#include "platform/pc_ops.h"
#include "player/player.h"
#include "player/tests/player_fixture.h"

namespace retrace {
namespace {

using testing::player_tables;
using testing::PlayerOnMachine;
using testing::started_engine;
using testing::TestModule;

// 32 sample bytes 0, 4, 8, ... 124: at volume 64 byte i adds i to the mix, so the output
// sample names the byte played.
std::vector<uint8_t> ramp() {
    std::vector<uint8_t> bytes(32);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(4 * i);
    return bytes;
}

struct VoiceSetup {
    uint16_t position, end, loop_start, loop_end;
    Step step;
    uint8_t volume = 64;
};

void set_voice(PlayerEngine& engine, int n, const VoiceSetup& s) {
    VoiceState& voice = engine.voices[n];
    voice.sample_start = PATTERNS_OFFSET + PATTERN_SIZE;
    voice.set_position_integer(s.position);
    voice.loop_start = s.loop_start;
    voice.loop_end = s.loop_end;
    voice.staged = {s.end, s.step.fixed(), s.volume};
    engine.publish_voice_settings(VoiceSelection::ALL);
}

TEST(MixVoices, OneVoiceSampleBySample) {
    struct Case {
        const char* name;
        VoiceSetup voice;
        std::vector<int> bytes_played;  // -1: the voice adds nothing
        uint16_t final_position;
    };
    const std::vector<Case> cases = {
        {"test before advance, loop restart without the overshoot",
         {9, 10, 4, 10, {2, 0}},
         {11, 6, 8, 10, 6},
         6},
        {"a loop whose end is the length repeats from the loop start",
         {0, 4, 1, 4, {1, 0}},
         {1, 2, 3, 4, 2, 3, 4, 2},
         2},
        {"a one-shot plays one step past its end, then stays silent",
         {2, 4, 0, NO_LOOP, {1, 0}},
         {3, 4, -1, -1},
         4},
        {"end 0 without a loop never sounds", {0, 0, 0, NO_LOOP, {1, 0}}, {-1, -1, -1}, 0},
        {"step 0 plays the same byte", {5, 10, 0, NO_LOOP, {0, 0}}, {5, 5, 5}, 5},
        {"the fraction carries into the integer part",
         {0, 20, 0, NO_LOOP, {0, 0x8000}},
         {0, 1, 1, 2, 2},
         2},
        {"volume 0 adds nothing", {0, 20, 0, NO_LOOP, {1, 0}, 0}, {-1, -1}, 2},
    };
    for (const Case& c : cases) {
        TestModule module(1);
        module.sample(1, ramp());
        PlayerEngine engine = started_engine(module);
        set_voice(engine, 0, c.voice);
        for (size_t i = 0; i < c.bytes_played.size(); ++i) {
            const int expected = c.bytes_played[i] < 0 ? 0x80 : 0x80 + c.bytes_played[i];
            EXPECT_EQ(engine.mix_voices(), expected) << c.name << ", sample " << i;
        }
        EXPECT_EQ(engine.voices[0].position_integer(), c.final_position) << c.name;
    }
}

// The loop restart sets only the integer part: the fraction runs on, so the pitch stays
// even across the restart.
TEST(MixVoices, LoopRestartKeepsThePositionFraction) {
    TestModule module(1);
    module.sample(1, ramp());
    PlayerEngine engine = started_engine(module);
    set_voice(engine, 0, {9, 10, 4, 10, {2, 0x8000}});
    engine.voices[0].position = 9 << 16 | 0xC000;
    struct Expected {
        int byte;
        uint16_t fraction;
    };
    const Expected samples[] = {
        {12, 0x4000},  // 9 + 2 + carry
        {6, 0xC000},   // restart at 4 with fraction 0x4000, then + 2.5
        {9, 0x4000},
        {11, 0xC000},
    };
    for (const Expected& e : samples) {
        EXPECT_EQ(engine.mix_voices(), 0x80 + e.byte);
        EXPECT_EQ(engine.voices[0].position_fraction(), e.fraction) << "after byte " << e.byte;
    }
}

TEST(MixVoices, PositionWrapsAt16Bits) {
    TestModule module(1);
    module.sample(1, ramp());
    PlayerEngine engine = started_engine(module);
    set_voice(engine, 0, {0xFFFE, 0xFFFF, 0, 0xFFFF, {3, 0}});
    EXPECT_EQ(engine.mix_voices(), 0x80 + 1);
    EXPECT_EQ(engine.voices[0].position_integer(), 1);
}

TEST(MixVoices, FourVoicesSumFromTheMidpointWithoutWrapping) {
    for (const auto& [byte, sum] : {std::pair<uint8_t, int>{0x7F, 252}, {0x80, 0}, {0x00, 0x80}}) {
        TestModule module(1);
        module.sample(1, std::vector<uint8_t>(16, byte));
        PlayerEngine engine = started_engine(module);
        for (int n = 0; n < VOICE_COUNT; ++n) set_voice(engine, n, {0, 16, 0, 16, {1, 0}});
        EXPECT_EQ(engine.mix_voices(), sum) << int(byte);
    }
}

TEST(MixVoices, SilentWithoutNotes) {
    TestModule module(1);
    module.sample(1, std::vector<uint8_t>(16, 0x7F), 0, 16);
    PlayerEngine engine = started_engine(module);
    for (int sample = 0; sample < 3; ++sample) EXPECT_EQ(engine.mix_voices(), 0x80);
    // An instrument-0 note on a voice that never had a sample has nothing to play.
    module.order({0}).cell(0, 0, 0, {.note = 0x20, .volume = 64});
    engine.player_tick();
    EXPECT_EQ(engine.voices[0].mixer.volume, 64);
    EXPECT_EQ(engine.mix_voices(), 0x80);
}

TEST(MixVoices, BytesPastTheImageReadAsZero) {
    TestModule module(1);
    module.sample(1, std::vector<uint8_t>(16, 0x7C));
    module.data().resize(module.data().size() - 8);  // the image ends inside the sample
    PlayerEngine engine = started_engine(module);
    set_voice(engine, 0, {0, 40000, 0, NO_LOOP, {1, 0}});
    std::vector<int> out;
    for (int sample = 0; sample < 10; ++sample) out.push_back(engine.mix_voices());
    EXPECT_EQ(out, (std::vector<int>{0x9F, 0x9F, 0x9F, 0x9F, 0x9F, 0x9F, 0x9F, 0x80, 0x80, 0x80}));
    set_voice(engine, 0, {0, 40000, 0, NO_LOOP, {0x7FFF, 0}});  // far past the end
    EXPECT_EQ(engine.mix_voices(), 0x80);
}

// A module whose channel 1 plays the ramp, looping over bytes 8-15, from row 0.
TestModule ramp_module() {
    TestModule module(1);
    module.order({0}).sample(1, ramp(), 8, 16).cell(0, 0, 0, {.note = 0x20, .instrument = 1});
    return module;
}

TEST(DetectSoundDevice, ChoosesTheSoundBlasterWhenItsDspAnswers) {
    const TestModule module = ramp_module();
    PlayerOnMachine sb(SoundHardware::SB_AND_COVOX, module.bytes());
    EXPECT_EQ(sb.player.sound_output.port, 0x22C);
    EXPECT_TRUE(sb.player.sound_output.dsp_handshake);
    EXPECT_TRUE(sb.machine.sound_blaster().speaker_on());

    for (SoundHardware hardware : {SoundHardware::COVOX_ONLY, SoundHardware::NONE}) {
        PlayerOnMachine covox(hardware, module.bytes());
        EXPECT_EQ(covox.player.sound_output.port, 0x378);
        EXPECT_FALSE(covox.player.sound_output.dsp_handshake);
    }
}

TEST(MixerInterrupt, SendsOneSampleThroughEitherDevice) {
    const TestModule module = ramp_module();
    for (SoundHardware hardware : {SoundHardware::SB_AND_COVOX, SoundHardware::COVOX_ONLY}) {
        PlayerOnMachine pc(hardware, module.bytes());
        for (int sample = 0; sample < 12; ++sample) pc.player.mixer_interrupt();
        // The first sample is mixed before row 0 starts the note; then note 0x20 steps by
        // 1 + 3661/65536 through bytes 1 to 11. On the Sound Blaster a byte reaches the DAC
        // only after the direct-output command.
        std::vector<uint8_t> expected{0x80};
        for (int byte = 1; byte <= 11; ++byte)
            expected.push_back(static_cast<uint8_t>(0x80 + byte));
        EXPECT_EQ(pc.log.bytes, expected);
        EXPECT_EQ(pc.machine.sound_device_used(), hardware == SoundHardware::SB_AND_COVOX
                                                      ? SoundDevice::SOUND_BLASTER
                                                      : SoundDevice::COVOX);
    }
}

TEST(MixerInterrupt, ATickOfSpeedZeroLasts65536Samples) {
    TestModule module(1);
    module.order({0}).cell(0, 0, 0, {.command = 1, .parameter = 0});
    PlayerOnMachine pc(SoundHardware::COVOX_ONLY, module.bytes());
    pc.player.mixer_interrupt();  // decodes row 0
    ASSERT_EQ(pc.player.state.samples_left, 0);
    ASSERT_EQ(pc.player.state.ticks_left, 5);
    for (int sample = 0; sample < 65'535; ++sample) pc.player.mixer_interrupt();
    EXPECT_EQ(pc.player.state.ticks_left, 5);
    EXPECT_EQ(pc.player.state.samples_left, 1);
    pc.player.mixer_interrupt();
    EXPECT_EQ(pc.player.state.ticks_left, 4);
}

TEST(InstallMixer, HooksTheTimerAndRemoveMixerGivesItBack) {
    const TestModule module = ramp_module();
    PlayerOnMachine pc(SoundHardware::SB_AND_COVOX, module.bytes());
    const InterruptHandler bios_timer = pc.machine.vector(TIMER_VECTOR);
    const uint32_t time_of_day = pc.machine.bios().time_of_day_ticks();

    pc.player.install_mixer();
    EXPECT_EQ(pc.machine.vector(TIMER_VECTOR),
              InterruptHandler::of<&Player::mixer_interrupt>(&pc.player));
    EXPECT_EQ(pc.machine.pit().divisor(), 149);
    EXPECT_TRUE(pc.machine.interrupt_flag());

    pc.machine.advance(MASTER_HZ);  // one second
    EXPECT_NEAR(static_cast<double>(pc.log.bytes.size()), 8008, 1);
    EXPECT_EQ(pc.machine.pic().lost_requests(0), 0u);  // a row decode fits in a sample period
    EXPECT_EQ(pc.machine.bios().time_of_day_ticks(), time_of_day);  // the BIOS clock stands
    // Rows 0 to 8 decoded at samples 1, 1001, ... 8001: 1000 samples a row.
    EXPECT_EQ(pc.player.state.row_offset, 9 * ROW_SIZE);

    pc.player.remove_mixer();
    EXPECT_EQ(pc.machine.vector(TIMER_VECTOR), bios_timer);
    EXPECT_EQ(pc.machine.pit().divisor(), 0);
    const size_t played = pc.log.bytes.size();
    pc.machine.advance(MASTER_HZ / 10);
    EXPECT_EQ(pc.log.bytes.size(), played);
}

}  // namespace
}  // namespace retrace
