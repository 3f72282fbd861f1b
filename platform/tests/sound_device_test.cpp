#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "platform/machine.h"
#include "platform/pc_ops.h"
#include "platform/tests/machine_fixture.h"

namespace retrace {
namespace {

using testing::RecordingObserver;
using testing::SoundRecord;

MachineConfig with_sound(SoundHardware sound) {
    MachineConfig config;
    config.sound = sound;
    return config;
}

TEST(SoundBlaster, ResetAnswersAaOnlyWhenPresent) {
    for (const auto& [hardware, answers] :
         {std::pair{SoundHardware::SB_AND_COVOX, true}, std::pair{SoundHardware::COVOX_ONLY, false},
          std::pair{SoundHardware::NONE, false}}) {
        Machine machine(with_sound(hardware));
        EXPECT_EQ(dsp_reset(machine), answers);
    }
}

// Without the card its ports float high whatever is written to them, and no byte plays.
TEST(SoundBlaster, AnEmptySlotReadsFfOnEveryPortAndPlaysNothing) {
    for (SoundHardware hardware : {SoundHardware::COVOX_ONLY, SoundHardware::NONE}) {
        Machine machine(with_sound(hardware));
        RecordingObserver observer;
        machine.set_observer(&observer);
        dsp_reset(machine);
        dsp_write(machine, 0xD1);
        dsp_write(machine, 0x10);
        dsp_write(machine, 0x93);
        machine.advance(1000);
        for (uint16_t port : {0x226, 0x22A, 0x22C, 0x22E}) {
            EXPECT_EQ(machine.in8(port), 0xFF) << static_cast<int>(hardware) << " " << port;
        }
        EXPECT_EQ(machine.sound_blaster().write_buffer_free_at(), 0u);
        EXPECT_FALSE(machine.sound_blaster().speaker_on());
        EXPECT_TRUE(observer.sound.empty());
    }
}

TEST(SoundBlaster, DirectOutputRecordsTheByteAfterCommand10) {
    Machine machine;
    RecordingObserver observer;
    machine.set_observer(&observer);
    ASSERT_TRUE(dsp_reset(machine));
    dsp_write(machine, 0xD1);  // speaker on: a command, not a sample
    dsp_wait_write_buffer(machine);
    dsp_write(machine, 0x10);
    dsp_wait_write_buffer(machine);
    const Tick sample_time = machine.now();
    dsp_write(machine, 0x93);
    ASSERT_EQ(observer.sound.size(), 1u);
    EXPECT_EQ(observer.sound[0], (SoundRecord{sample_time, 0x93}));
    EXPECT_TRUE(machine.sound_blaster().speaker_on());
    EXPECT_EQ(machine.sound_device_used(), SoundDevice::SOUND_BLASTER);
}

TEST(SoundBlaster, WriteBufferIsBusyRightAfterAWrite) {
    Machine machine;
    ASSERT_TRUE(dsp_reset(machine));
    dsp_write(machine, 0x10);
    EXPECT_TRUE(machine.in8(0x22C) & 0x80);
    dsp_wait_write_buffer(machine);
    EXPECT_FALSE(machine.in8(0x22C) & 0x80);
}

TEST(Covox, EveryDataByteIsRecordedUnlessNoDacIsFitted) {
    for (const auto& [hardware, recorded] :
         {std::pair{SoundHardware::SB_AND_COVOX, true}, std::pair{SoundHardware::COVOX_ONLY, true},
          std::pair{SoundHardware::NONE, false}}) {
        Machine machine(with_sound(hardware));
        RecordingObserver observer;
        machine.set_observer(&observer);
        const Tick first = machine.now();
        covox_write(machine, 0x80);
        covox_write(machine, 0x7F);
        const std::vector<SoundRecord> expected{{first, 0x80},
                                                {first + machine.profile().port_byte_access, 0x7F}};
        EXPECT_EQ(observer.sound, recorded ? expected : std::vector<SoundRecord>{});
        EXPECT_EQ(machine.sound_bytes(), recorded ? 2u : 0u);
    }
}

// What an observer saw, in the order it saw it: a sound byte's value, or -1 for a retrace.
struct Seen {
    Tick when;
    int what;
    bool operator==(const Seen&) const = default;
};

struct ByteByByte : MachineObserver {
    void on_vertical_retrace(Tick when) override { seen.push_back({when, -1}); }
    void on_sound_byte(Tick when, uint8_t value) override { seen.push_back({when, value}); }
    std::vector<Seen> seen;
};

struct InBlocks : ByteByByte {
    bool takes_sound_in_blocks() const override { return true; }
    void on_sound_bytes(std::span<const SoundByte> bytes) override {
        ++blocks;
        for (const SoundByte& byte : bytes) seen.push_back({byte.when, byte.value});
    }
    int blocks = 0;
};

// A timer handler that plays a counting byte on the Covox.
struct CountingPlayer {
    Machine* machine;
    uint8_t next = 0;
    void isr() {
        covox_write(*machine, next++);
        send_eoi(*machine);
    }
};

std::vector<Seen> seen_by(ByteByByte& observer) {
    Machine machine;
    CountingPlayer player{&machine};
    InterruptHandler saved;
    hook_vector(machine, TIMER_VECTOR, InterruptHandler::of<&CountingPlayer::isr>(&player), saved);
    program_timer(machine, 4);  // fast enough to fill a block between two frames
    machine.set_observer(&observer);
    machine.advance(seconds_to_ticks(0.1));
    machine.set_observer(nullptr);
    return observer.seen;
}

TEST(SoundOutput, AnObserverTakingBlocksSeesEveryByteAndFrameInTheSameOrder) {
    ByteByByte each;
    InBlocks blocks;
    const std::vector<Seen> expected = seen_by(each);
    ASSERT_GT(expected.size(), 6 * DacOutput::BLOCK);
    EXPECT_EQ(seen_by(blocks), expected);
    EXPECT_GT(blocks.blocks, 6);
}

}  // namespace
}  // namespace retrace
