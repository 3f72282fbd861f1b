#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/vga/tests/vga_test_support.h"

namespace retrace {
namespace {

using namespace vga_testing;

TEST(VgaScanOut, Mode13Shows64000BytesFromFourTimesTheStartAddressWrappingAt64K) {
    Machine machine;
    Vga& vga = machine.vga();
    set_patterned_mode_13(vga);
    for (uint16_t start : {0x0000, 0x0001, 0x0F00, 0x3FFF, 0xC123}) {
        write_indexed(vga, CRTC, 0x0C, start >> 8);
        write_indexed(vga, CRTC, 0x0D, start & 0xFF);
        run_to_next_frame(machine);
        Frame frame;
        vga.scan_out(frame);
        ASSERT_EQ(frame.width, 320);
        ASSERT_EQ(frame.height, 200);
        int wrong = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                const uint32_t cpu_byte = (4u * start + y * 320u + x) & 0xFFFF;
                wrong += dac_entry_at(frame, x, y) != pattern(cpu_byte);
            }
        }
        EXPECT_EQ(wrong, 0) << "start address " << start;
    }
}

TEST(VgaScanOut, EachMemoryRowAppearsOnceHoweverOftenTheBeamRepeatsIt) {
    struct Case {
        uint8_t max_scan_line;  // bits 0-4 lines per row minus 1, bit 7 scan doubling
        int height;
    };
    const Case cases[] = {{0x41, 200}, {0x80, 200}, {0x00, 400}, {0x43, 100}, {0x81, 100}};
    for (const Case& c : cases) {
        Scheduler scheduler;
        Vga vga(scheduler);
        set_patterned_mode_13(vga);
        write_indexed(vga, CRTC, 0x09, c.max_scan_line);
        Frame frame;
        vga.scan_out(frame);
        ASSERT_EQ(frame.height, c.height) << "register 9 = " << int(c.max_scan_line);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < 320; x += 7) {
                wrong += dac_entry_at(frame, x, y) != pattern((y * 320u + x) & 0xFFFF);
            }
        }
        EXPECT_EQ(wrong, 0) << "register 9 = " << int(c.max_scan_line);
    }
}

TEST(VgaScanOut, TweakedTablesShowEveryLineOf360PixelsFromThePlanes) {
    struct Case {
        const char* what;
        const RegisterWrites& table;
        int height;
        int retrace_line;  // memory rows skipped by the retrace start here
        int retrace_lines;
    };
    const Case cases[] = {
        {"480-line table", TABLE_480, 480, 480, 0},
        {"570-line table", TABLE_570, 578, 511, 16},
    };
    constexpr uint16_t START = 3600;
    for (const Case& c : cases) {
        Machine machine;
        Vga& vga = machine.vga();
        set_tweaked_mode(vga, c.table);
        EXPECT_EQ(machine.scheduler().due(EventSource::VERTICAL_RETRACE),
                  vga.next_vertical_retrace(0))
            << c.what;
        for (int plane = 0; plane < 4; ++plane) {
            write_indexed(vga, SEQUENCER, 0x02, 1 << plane);
            for (uint32_t offset = 0; offset < 65536; ++offset) {
                vga.write_memory(static_cast<uint16_t>(offset), pattern(plane << 16 | offset));
            }
        }
        load_identifying_dac(vga);
        write_indexed(vga, CRTC, 0x0C, START >> 8);
        write_indexed(vga, CRTC, 0x0D, START & 0xFF);
        run_to_next_frame(machine);

        Frame frame;
        vga.scan_out(frame);
        ASSERT_EQ(frame.width, 360) << c.what;
        ASSERT_EQ(frame.height, c.height) << c.what;
        ASSERT_EQ(frame.rgb.size(), 360u * c.height * 3) << c.what;
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            const int memory_row = y < c.retrace_line ? y : y + c.retrace_lines;
            for (int x = 0; x < 360; ++x) {
                const uint32_t offset = (START + memory_row * 90 + x / 4) & 0xFFFF;
                wrong += dac_entry_at(frame, x, y) != pattern((x & 3) << 16 | offset);
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

TEST(VgaScanOut, TextCellsAreDrawnWithTheFontThroughThePaletteAndTheDac) {
    struct Case {
        const char* what;
        uint8_t character, attribute;
        std::array<uint8_t, 3> foreground, background;
        bool ninth_column_repeats;
    };
    const Case cases[] = {
        {"yellow on blue", 'A', 0x1E, {255, 255, 85}, {0, 0, 170}, false},
        {"blink bit ignored, brown through palette register 6",
         'g',
         0xF6,
         {170, 85, 0},
         {170, 170, 170},
         false},
        {"line graphics run into the ninth column", 0xC4, 0x07, {170, 170, 170}, {0, 0, 0}, true},
        {"full block too", 0xDB, 0x0C, {255, 85, 85}, {0, 0, 0}, true},
        {"shades stop at the eighth", 0xB1, 0x0A, {85, 255, 85}, {0, 0, 0}, false},
    };
    constexpr int COLUMN = 10, ROW = 5;
    for (const Case& c : cases) {
        Scheduler scheduler;
        Vga vga(scheduler);
        vga.set_mode(0x03);
        vga.write_text_cell(COLUMN, ROW, c.character, c.attribute);
        Frame frame;
        vga.scan_out(frame);
        ASSERT_EQ(frame.width, 720);
        ASSERT_EQ(frame.height, 400);
        int wrong = 0;
        for (int y = 0; y < 16; ++y) {
            const uint8_t glyph_row = vga.plane_byte(2, c.character * 32 + y);
            for (int x = 0; x < 9; ++x) {
                const bool ink =
                    x < 8 ? (glyph_row >> (7 - x)) & 1 : c.ninth_column_repeats && (glyph_row & 1);
                const uint8_t* rgb = &frame.rgb[((ROW * 16 + y) * 720 + COLUMN * 9 + x) * 3];
                const std::array<uint8_t, 3> expected = ink ? c.foreground : c.background;
                wrong += !std::equal(expected.begin(), expected.end(), rgb);
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

// The tick at which frame `frame` (counted from the mode set at tick 0) enters its retrace.
Tick retrace_of_frame(const Vga& vga, int frame) {
    Tick t = vga.next_vertical_retrace(0);
    for (int i = 0; i < frame; ++i) t = vga.next_vertical_retrace(t + 1);
    return t;
}

TEST(VgaScanOut, TextShowsTheCursorAtTheBiosPositionInTheShapeOfItsRegistersBlinking) {
    const std::array<uint8_t, 3> grey = {170, 170, 170}, red = {170, 0, 0};
    struct Case {
        const char* what;
        RegisterWrites cursor_registers;  // written after the BIOS has printed "ab"
        int frame;
        int column, row;
        std::array<uint8_t, 3> colour;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"the BIOS's cursor behind the text", {}, 0, 2, 0, grey, {13, 14}},
        {"still shown in the 16th frame", {}, 15, 2, 0, grey, {13, 14}},
        {"hidden for the next 16", {}, 16, 2, 0, grey, {}},
        {"hidden up to the 32nd", {}, 31, 2, 0, grey, {}},
        {"shown again", {}, 32, 2, 0, grey, {13, 14}},
        {"a block from lines 0 to 15",
         {{0x0A, 0x00}, {0x0B, 0x0F}},
         0,
         2,
         0,
         grey,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"lines 3 to 5 in the cell's foreground",
         {{0x0A, 0x03}, {0x0B, 0x05}, {0x0F, 0x01}},
         0,
         1,
         0,
         red,
         {3, 4, 5}},
        {"the disable bit", {{0x0A, 0x2D}}, 0, 2, 0, grey, {}},
        {"a start below the end", {{0x0A, 0x0E}, {0x0B, 0x0D}}, 0, 2, 0, grey, {}},
        {"a location set by hand: row 3, column 5",
         {{0x0E, 0x00}, {0x0F, 245}},
         0,
         5,
         3,
         grey,
         {13, 14}},
    };
    for (const Case& c : cases) {
        Machine machine;
        machine.bios().teletype('a');
        machine.bios().teletype('b');
        Vga& vga = machine.vga();
        vga.write_text_cell(1, 0, 'b', 0x04);  // red on black
        for (const auto& [index, value] : c.cursor_registers)
            write_indexed(vga, CRTC, index, value);
        machine.advance_to(retrace_of_frame(vga, c.frame));
        Frame frame;
        vga.scan_out(frame);
        EXPECT_EQ(lines_filled_with(frame, c.column, c.row, c.colour), c.lines) << c.what;
        // Nowhere else: the cell beside it shows only the glyph's lines of a blank.
        EXPECT_EQ(lines_filled_with(frame, c.column + 1, c.row, c.colour), std::vector<int>{})
            << c.what;
    }
}

TEST(VgaScanOut, TheBlinkCountsFramesOnAcrossModeSets) {
    Machine machine;
    Vga& vga = machine.vga();
    machine.advance_to(retrace_of_frame(vga, 20));
    EXPECT_EQ(vga.frame_count(machine.now()), 20u);
    // Frame 20 ends at the mode set, two more pass in mode 0x13, then text comes back.
    vga.set_mode(0x13);
    machine.advance_to(vga.next_vertical_retrace(vga.next_vertical_retrace(machine.now()) + 1));
    vga.set_mode(0x03);
    EXPECT_EQ(vga.frame_count(machine.now()), 23u);
}

TEST(VgaScanOut, ChangingDacEntry0RecoloursTheTextBackground) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x03);
    vga.write_port(DAC_WRITE_INDEX, 0);
    for (uint8_t component : {20, 0, 63}) vga.write_port(DAC_DATA, component);
    Frame frame;
    vga.scan_out(frame);
    const std::array<uint8_t, 3> expected = {81, 0, 255};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), &frame.rgb[0]));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), &frame.rgb[frame.rgb.size() - 3]));
}

TEST(VgaFont, DrawsEveryPrintableCharacterDistinctly) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x03);
    using Glyph = std::array<uint8_t, 16>;
    const auto glyph = [&vga](int character) {
        Glyph rows;
        for (int row = 0; row < 16; ++row) rows[row] = vga.plane_byte(2, character * 32 + row);
        return rows;
    };
    EXPECT_EQ(glyph(' '), Glyph{});
    for (int a = 0x21; a <= 0x7E; ++a) {
        EXPECT_NE(glyph(a), Glyph{}) << "character " << char(a);
        for (int b = a + 1; b <= 0x7E; ++b) {
            EXPECT_NE(glyph(a), glyph(b)) << char(a) << " and " << char(b);
        }
    }
}

}  // namespace
}  // namespace retrace
