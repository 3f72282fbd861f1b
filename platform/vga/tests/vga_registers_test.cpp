#include <gtest/gtest.h>

#include "platform/vga/tests/vga_test_support.h"

namespace retrace {
namespace {

using namespace vga_testing;

constexpr uint16_t DAC_READ_INDEX = 0x3C7;

TEST(VgaDac, KeepsTheLowSixBitsOfEachComponent) {
    struct Case {
        uint8_t written, kept;
    };
    const Case cases[] = {{0, 0}, {63, 63}, {64, 0}, {0x41, 1}, {0x7F, 63}, {0x80, 0}, {0xFF, 63}};
    Scheduler scheduler;
    Vga vga(scheduler);
    for (const Case& c : cases) {
        vga.write_port(DAC_WRITE_INDEX, 9);
        vga.write_port(DAC_DATA, c.written);
        EXPECT_EQ(vga.dac()[27], c.kept) << "written " << int(c.written);
        vga.write_port(DAC_READ_INDEX, 9);
        EXPECT_EQ(vga.read_port(DAC_DATA), c.kept) << "written " << int(c.written);
    }
}

TEST(VgaDac, IndexAdvancesAfterEachTripleAndWrapsAfterEntry255) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.write_port(DAC_WRITE_INDEX, 255);
    for (uint8_t component : {1, 2, 3, 4, 5}) vga.write_port(DAC_DATA, component);
    EXPECT_EQ(vga.read_port(DAC_WRITE_INDEX), 0);  // mid-triple in entry 0
    vga.write_port(DAC_DATA, 6);
    EXPECT_EQ(vga.read_port(DAC_WRITE_INDEX), 1);
    EXPECT_EQ(vga.dac()[765], 1);
    EXPECT_EQ(vga.dac()[767], 3);
    EXPECT_EQ(vga.dac()[0], 4);
    EXPECT_EQ(vga.dac()[2], 6);

    vga.write_port(DAC_READ_INDEX, 255);
    for (uint8_t expected : {1, 2, 3, 4, 5, 6}) EXPECT_EQ(vga.read_port(DAC_DATA), expected);
}

TEST(VgaCrtc, Registers0To7IgnoreWritesWhileProtected) {
    struct Case {
        uint8_t index;
        bool protected_register;
    };
    const Case cases[] = {{0x00, true},  {0x01, true},  {0x04, true},  {0x06, true},
                          {0x07, true},  {0x08, false}, {0x09, false}, {0x0C, false},
                          {0x10, false}, {0x13, false}, {0x18, false}};
    for (const Case& c : cases) {
        Scheduler scheduler;
        Vga vga(scheduler);
        vga.set_mode(0x13);  // leaves register 0x11 with bit 7 set
        const uint8_t before = vga.crtc(c.index);
        const uint8_t value = static_cast<uint8_t>(~before);
        write_indexed(vga, CRTC, c.index, value);
        uint8_t expected = value;
        if (c.protected_register) {
            // Line compare bit 8 (register 7 bit 4) stays writable.
            expected = c.index == 0x07 ? (before & ~0x10) | (value & 0x10) : before;
        }
        EXPECT_EQ(vga.crtc(c.index), expected) << "locked, index " << int(c.index);

        write_indexed(vga, CRTC, 0x11, vga.crtc(0x11) & 0x7F);
        write_indexed(vga, CRTC, c.index, 0x5A);
        EXPECT_EQ(vga.crtc(c.index), 0x5A) << "unlocked, index " << int(c.index);
    }
}

TEST(VgaPorts, CrtcAndStatusAnswerAtTheAddressesTheMiscOutputSelects) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x13);
    EXPECT_EQ(vga.read_port(0x3CC), 0x63);

    vga.write_port(MISC_OUTPUT, 0x62);  // monochrome addresses
    EXPECT_EQ(vga.read_port(0x3CC), 0x62);
    write_indexed(vga, 0x3D4, 0x13, 0x11);
    EXPECT_EQ(vga.crtc(0x13), 0x28);
    EXPECT_EQ(vga.read_port(0x3DA), 0xFF);
    write_indexed(vga, 0x3B4, 0x13, 0x11);
    EXPECT_EQ(vga.crtc(0x13), 0x11);
    EXPECT_EQ(vga.read_port(0x3B5), 0x11);
    EXPECT_EQ(vga.read_port(0x3BA) & ~0x09, 0);
}

TEST(VgaAttributeController, ReadingInputStatusResetsTheFlipFlopToTheIndex) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x13);
    vga.write_port(0x3C0, 0x20 | 0x05);  // index 5; the flip-flop now expects data
    vga.read_port(0x3DA);                // back to expecting an index
    vga.write_port(0x3C0, 0x20 | 0x03);
    vga.write_port(0x3C0, 0x2A);
    EXPECT_EQ(vga.attribute(0x03), 0x2A);
    EXPECT_EQ(vga.attribute(0x05), 0x05);
    EXPECT_EQ(vga.read_port(0x3C1), 0x2A);
}

TEST(VgaGraphicsController, RegistersReadBackThroughTheIndex) {
    Scheduler scheduler;
    Vga vga(scheduler);
    write_indexed(vga, GRAPHICS, 0x04, 0x02);
    EXPECT_EQ(vga.graphics(0x04), 0x02);
    EXPECT_EQ(vga.read_port(GRAPHICS + 1), 0x02);
}

}  // namespace
}  // namespace retrace
