#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/vga/tests/vga_test_support.h"

namespace retrace {
namespace {

using namespace vga_testing;

TEST(VgaModeSet, ClearsMemoryAndResetsTheStartAddress) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x13);
    vga.write_memory(0x1234, 0x77);
    write_indexed(vga, CRTC, 0x0C, 0x12);
    vga.set_mode(0x13);
    EXPECT_EQ(vga.mode(), 0x13);
    EXPECT_EQ(vga.read_memory(0x1234), 0);
    EXPECT_EQ(vga.start_address(), 0);
    EXPECT_EQ(vga.sequencer(0x04), 0x0E);
    EXPECT_EQ(vga.crtc(0x11) & 0x80, 0x80);  // registers 0-7 protected again
}

TEST(VgaModeSet, IgnoresModesItDoesNotKnow) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x13);
    vga.write_memory(5, 9);
    vga.set_mode(0x12);
    EXPECT_EQ(vga.mode(), 0x13);
    EXPECT_EQ(vga.read_memory(5), 9);
}

TEST(VgaModeSet, LoadsTheDefaultColoursOfEachMode) {
    struct Case {
        uint8_t mode;
        int entry;
        std::array<uint8_t, 3> rgb;
    };
    const Case cases[] = {
        {0x13, 0, {0, 0, 0}},       {0x13, 6, {42, 21, 0}},     {0x13, 9, {21, 21, 63}},
        {0x13, 15, {63, 63, 63}},   {0x13, 16, {0, 0, 0}},      {0x13, 23, {24, 24, 24}},
        {0x13, 31, {63, 63, 63}},   {0x13, 32, {0, 0, 63}},     {0x13, 36, {63, 0, 63}},
        {0x13, 40, {63, 0, 0}},     {0x13, 42, {63, 31, 0}},    {0x13, 48, {0, 63, 0}},
        {0x13, 55, {0, 16, 63}},    {0x13, 56, {31, 31, 63}},   {0x13, 104, {0, 0, 28}},
        {0x13, 176, {0, 0, 16}},    {0x13, 247, {11, 12, 16}},  {0x13, 248, {0, 0, 0}},
        {0x03, 0, {0, 0, 0}},       {0x03, 1, {0, 0, 42}},      {0x03, 0x14, {42, 21, 0}},
        {0x03, 0x38, {21, 21, 21}}, {0x03, 0x3F, {63, 63, 63}}, {0x03, 64, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Scheduler scheduler;
        Vga vga(scheduler);
        vga.set_mode(c.mode);
        const std::array<uint8_t, 3> rgb = {vga.dac()[c.entry * 3], vga.dac()[c.entry * 3 + 1],
                                            vga.dac()[c.entry * 3 + 2]};
        EXPECT_EQ(rgb, c.rgb) << "mode " << int(c.mode) << ", entry " << c.entry;
    }
}

TEST(VgaModeSet, TextModeStartsWithBlankGreyCellsAndTheFontInPlane2) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x13);
    vga.set_mode(0x03);
    EXPECT_EQ(vga.mode(), 0x03);
    EXPECT_EQ(vga.text_character(40, 12), ' ');
    EXPECT_EQ(vga.plane_byte(1, 12 * 80 + 40), 0x07);
    // Glyphs sit 32 bytes apart in the character generator; only the first 16 rows are used.
    int ink_rows_of_a = 0;
    for (int row = 0; row < 16; ++row) ink_rows_of_a += vga.plane_byte(2, 'A' * 32 + row) != 0;
    EXPECT_GE(ink_rows_of_a, 8);
    for (int row = 16; row < 32; ++row) EXPECT_EQ(vga.plane_byte(2, 'A' * 32 + row), 0);
}

TEST(VgaModeSet, SchedulesTheFirstRetraceOfTheNewTiming) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x13);
    EXPECT_EQ(scheduler.due(EventSource::VERTICAL_RETRACE), vga.next_vertical_retrace(0));
    EXPECT_EQ(scheduler.due(EventSource::VERTICAL_RETRACE), tick_of_dot(412 * 800, 25'175'000));
}

// The BIOS mode is read from the registers: what a program may change within a mode keeps it,
// and any change to the clock, the memory organisation or the timing makes it no BIOS mode,
// although the number of the last mode set stays.
TEST(VgaModeInRegisters, IsABiosModeOnlyWhileItsRegistersHold) {
    struct Case {
        const char* what;
        uint8_t mode_set;
        RegisterWrites sequencer, crtc;
        std::optional<uint8_t> misc_output;
        std::optional<uint8_t> expected;
    };
    const Case cases[] = {
        {"mode 0x13", 0x13, {}, {}, {}, 0x13},
        {"text mode", 0x03, {}, {}, {}, 0x03},
        {"0x13, start address, map mask, CRTC unlocked",
         0x13,
         {{0x02, 0x01}},
         {{0x0C, 0x12}, {0x0D, 0x34}, {0x11, 0x0E}, {0x18, 0x80}},
         {},
         0x13},
        {"text, cursor shape and position",
         0x03,
         {},
         {{0x0A, 0x20}, {0x0E, 0x01}, {0x0F, 0x40}},
         {},
         0x03},
        {"0x13 with chain-4 off", 0x13, {{0x04, 0x06}}, {}, {}, std::nullopt},
        {"0x13 without line doubling", 0x13, {}, {{0x09, 0x40}}, {}, std::nullopt},
        {"0x13 with the 28 MHz clock", 0x13, {}, {}, 0xE7, std::nullopt},
        {"text with 200 lines' timing", 0x03, {}, {{0x12, 0x8F}, {0x09, 0x47}}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scheduler scheduler;
        Vga vga(scheduler);
        vga.set_mode(c.mode_set);
        for (const auto& [index, value] : c.sequencer) write_indexed(vga, SEQUENCER, index, value);
        for (const auto& [index, value] : c.crtc) write_indexed(vga, CRTC, index, value);
        if (c.misc_output) vga.write_port(MISC_OUTPUT, *c.misc_output);
        EXPECT_EQ(vga.bios_mode_in_registers(), c.expected);
        EXPECT_EQ(vga.mode(), c.mode_set);
    }
    for (const RegisterWrites* table : {&TABLE_570, &TABLE_480}) {
        Scheduler scheduler;
        Vga vga(scheduler);
        set_tweaked_mode(vga, *table);
        EXPECT_EQ(vga.bios_mode_in_registers(), std::nullopt);
        vga.set_mode(0x13);
        EXPECT_EQ(vga.bios_mode_in_registers(), 0x13);
    }
}

}  // namespace
}  // namespace retrace
