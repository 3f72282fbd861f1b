#include <gtest/gtest.h>

#include <array>

#include "platform/vga/tests/vga_test_support.h"

namespace retrace {
namespace {

using namespace vga_testing;

TEST(VgaMemory, MapMaskChain4AndReadMapSelectPlaceEachByte) {
    struct Case {
        const char* what;
        uint8_t memory_mode, map_mask, read_map;
        uint16_t cpu_offset;
        uint16_t plane_offset;
        std::array<bool, 4> written;
        uint8_t read_back;
    };
    const Case cases[] = {
        {"chain-4: plane from the low two bits",
         0x0E,
         0x0F,
         0,
         0x1235,
         0x048D,
         {false, true, false, false},
         0xA5},
        {"chain-4: a plane masked off keeps its byte",
         0x0E,
         0x0D,
         0,
         0x1235,
         0x048D,
         {false, false, false, false},
         0x00},
        {"chain-4: last byte of the window",
         0x0E,
         0x0F,
         0,
         0xFFFF,
         0x3FFF,
         {false, false, false, true},
         0xA5},
        {"planar: every plane in the mask",
         0x06,
         0x05,
         2,
         0x1235,
         0x1235,
         {true, false, true, false},
         0xA5},
        {"planar: read map selects an unwritten plane",
         0x06,
         0x05,
         1,
         0x1235,
         0x1235,
         {true, false, true, false},
         0x00},
        {"planar: one plane, last offset",
         0x06,
         0x08,
         3,
         0xFFFF,
         0xFFFF,
         {false, false, false, true},
         0xA5},
    };
    for (const Case& c : cases) {
        Scheduler scheduler;
        Vga vga(scheduler);
        vga.set_mode(0x13);
        write_indexed(vga, SEQUENCER, 0x04, c.memory_mode);
        write_indexed(vga, SEQUENCER, 0x02, c.map_mask);
        write_indexed(vga, GRAPHICS, 0x04, c.read_map);
        vga.write_memory(c.cpu_offset, 0xA5);
        for (int plane = 0; plane < 4; ++plane) {
            EXPECT_EQ(vga.plane_byte(plane, c.plane_offset), c.written[plane] ? 0xA5 : 0x00)
                << c.what << ", plane " << plane;
        }
        EXPECT_EQ(vga.read_memory(c.cpu_offset), c.read_back) << c.what;
    }
}

TEST(VgaMemory, TextModeLeavesTheGraphicsWindowEmpty) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x03);
    vga.write_memory(0, 'X');
    EXPECT_EQ(vga.read_memory(0), 0xFF);
    EXPECT_EQ(vga.text_character(0, 0), ' ');
}

TEST(VgaMemory, TextCellsHoldCharacterAndAttribute) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.write_text_cell(79, 24, 'Z', 0x1F);
    EXPECT_EQ(vga.text_character(79, 24), 'Z');
    EXPECT_EQ(vga.plane_byte(0, 24 * 80 + 79), 'Z');
    EXPECT_EQ(vga.plane_byte(1, 24 * 80 + 79), 0x1F);
    vga.write_text_cell(80, 0, 'Q', 0x1F);  // off the screen: ignored
    EXPECT_EQ(vga.text_character(0, 1), ' ');
    EXPECT_EQ(vga.text_character(80, 0), 0);
}

}  // namespace
}  // namespace retrace
