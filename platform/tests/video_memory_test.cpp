#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/machine.h"
#include "platform/pc_ops.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

class VideoMemory : public ::testing::Test {
  protected:
    VideoMemory() { set_video_mode(machine, 0x13); }

    // Mode 0x13 byte A lies in plane A & 3 at plane offset A >> 2.
    uint8_t screen_byte(uint16_t offset) const {
        return machine.vga().plane_byte(offset & 3, offset >> 2);
    }

    Machine machine;
};

TEST_F(VideoMemory, EachAccessLandsInTheWindowAndCostsItsTime) {
    const MachineProfile& cost = machine.profile();
    const Tick start = machine.now();
    machine.vram_write8(100, 0x11);
    machine.vram_write16(200, 0x3322);  // low byte first
    EXPECT_EQ(machine.vram_read8(201), 0x33);
    EXPECT_EQ(screen_byte(100), 0x11);
    EXPECT_EQ(screen_byte(200), 0x22);
    EXPECT_EQ(machine.now(), start + cost.vram_byte_write + cost.vram_word_write + cost.vram_read);
}

TEST_F(VideoMemory, StringCopiesAndFillsWrapAtTheEndOfTheWindow) {
    const std::vector<uint16_t> words{0x0201, 0x0403};
    machine.vram_copy_words(0xFFFE, words.data(), words.size());
    const std::array<uint8_t, 2> bytes{7, 8};
    machine.vram_copy_bytes(0xFFFF, bytes.data(), bytes.size());
    machine.vram_fill(10, 0xAB, 3);
    EXPECT_EQ(screen_byte(0xFFFE), 1);
    EXPECT_EQ(screen_byte(0xFFFF), 7);
    EXPECT_EQ(screen_byte(0), 8);
    EXPECT_EQ(screen_byte(1), 4);
    EXPECT_EQ(screen_byte(2), 0);
    EXPECT_EQ(screen_byte(10), 0xAB);
    EXPECT_EQ(screen_byte(12), 0xAB);
    EXPECT_EQ(screen_byte(13), 0);
}

// A timer handler that notes when it ran and how far the copy had got by then.
struct CopyWatcher {
    Machine* machine;
    Tick entered = 0;
    std::array<uint8_t, 2> around_the_edge{};  // bytes 2997 and 2998 of the screen
    void isr() {
        if (entered == 0) {
            entered = machine->now();
            around_the_edge = {machine->vga().plane_byte(1, 749),
                               machine->vga().plane_byte(2, 749)};
        }
        send_eoi(*machine);
    }
};

TEST_F(VideoMemory, ATimerInterruptComesBetweenTwoWordsOfALongCopy) {
    CopyWatcher watcher{&machine};
    InterruptHandler saved;
    machine.cli();
    hook_vector(machine, TIMER_VECTOR, InterruptHandler::of<&CopyWatcher::isr>(&watcher), saved);
    program_timer(machine, 1000);
    machine.sti();
    const Tick due = machine.scheduler().due(EventSource::TIMER);

    const std::vector<uint16_t> words(32000, 0x5A5A);
    const Tick start = machine.now();
    machine.vram_copy_words(0, words.data(), words.size());

    // The handler runs at the timer's own tick, while word 1498 (bytes 2996 and 2997) is
    // being written; the copy then goes on to the end.
    ASSERT_EQ((due - start) / machine.profile().vram_word_write, 1498u);
    EXPECT_EQ(watcher.entered, due + machine.profile().interrupt_entry);
    EXPECT_EQ(watcher.around_the_edge, (std::array<uint8_t, 2>{0x5A, 0}));
    EXPECT_EQ(screen_byte(63999), 0x5A);
}

}  // namespace
}  // namespace retrace
