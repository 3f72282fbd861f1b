#include <gtest/gtest.h>

#include <array>

#include "platform/machine.h"
#include "platform/tests/machine_fixture.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

TEST(WaitVretrace, ReturnsAtOnceInsideARetraceElseAtTheStartOfTheNext) {
    Machine machine;
    set_video_mode(machine, 0x13);
    testing::RecordingObserver observer;
    machine.set_observer(&observer);

    wait_vretrace(machine);  // outside a retrace: waits for the next one
    ASSERT_EQ(observer.retraces.size(), 1u);
    const Tick retrace_start = observer.retraces[0];
    EXPECT_TRUE(machine.vga().in_vertical_retrace(machine.now()));
    // The first read that begins in the retrace sees it, one more sees the display disabled.
    const Tick read = machine.profile().port_byte_access;
    EXPECT_GE(machine.now(), retrace_start + 2 * read);
    EXPECT_LT(machine.now(), retrace_start + 3 * read);

    const Tick inside = machine.now();
    wait_vretrace(machine);  // inside the same retrace: returns after its two reads
    EXPECT_EQ(machine.now(), inside + 2 * read);
    EXPECT_EQ(observer.retraces.size(), 1u);
}

TEST(LoadDac, KeepsTheLowSixBitsOfEachComponent) {
    Machine machine;
    const std::array<uint8_t, 6> rgb{63, 64, 0xFF, 0x80, 0x41, 1};
    load_dac(machine, 200, rgb);
    const auto& dac = machine.vga().dac();
    EXPECT_EQ(dac[600], 63);
    EXPECT_EQ(dac[601], 0);
    EXPECT_EQ(dac[602], 63);
    EXPECT_EQ(dac[603], 0);
    EXPECT_EQ(dac[604], 1);
    EXPECT_EQ(dac[605], 1);
}

}  // namespace
}  // namespace retrace
