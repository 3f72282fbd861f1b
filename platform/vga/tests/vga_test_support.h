// Helpers shared by the VGA tests: port sequences as the programs write them, and a DAC
// loading that lets a test read back which entry each pixel of a frame came from.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/vga/vga.h"

namespace retrace::vga_testing {

constexpr uint16_t SEQUENCER = 0x3C4, MISC_OUTPUT = 0x3C2, CRTC = 0x3D4, GRAPHICS = 0x3CE;
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8, DAC_DATA = 0x3C9;

using RegisterWrites = std::vector<std::pair<uint8_t, uint8_t>>;

// The two 360-pixel CRTC tables of the greetings part, in the order it writes them.
const RegisterWrites TABLE_570 = {
    {0x00, 0x6B}, {0x01, 0x59}, {0x02, 0x5A}, {0x03, 0x8E}, {0x04, 0x5E}, {0x05, 0x8A},
    {0x06, 0x50}, {0x07, 0x7E}, {0x09, 0x60}, {0x10, 0xFF}, {0x11, 0xAF}, {0x12, 0xFF},
    {0x13, 0x2D}, {0x14, 0x00}, {0x15, 0xFF}, {0x16, 0x50}, {0x17, 0xE3}};
const RegisterWrites TABLE_480 = {
    {0x00, 0x6B}, {0x01, 0x59}, {0x02, 0x5A}, {0x03, 0x8E}, {0x04, 0x5E}, {0x05, 0x8A},
    {0x06, 0x0D}, {0x07, 0x3E}, {0x09, 0x40}, {0x10, 0xEA}, {0x11, 0xAC}, {0x12, 0xDF},
    {0x13, 0x2D}, {0x14, 0x00}, {0x15, 0xE7}, {0x16, 0x06}, {0x17, 0xE3}};

// A 16-bit OUT to an index/data pair: index to `port`, value to `port + 1`.
inline void write_indexed(Vga& vga, uint16_t port, uint8_t index, uint8_t value) {
    vga.write_port(port, index);
    vga.write_port(port + 1, value);
}

// The greetings part's switch from mode 0x13 to an unchained 360-pixel mode: planar memory,
// all planes enabled, the 28 MHz clock under a synchronous reset, then the CRTC table.
inline void set_tweaked_mode(Vga& vga, const RegisterWrites& table) {
    vga.set_mode(0x13);
    write_indexed(vga, SEQUENCER, 0x04, 0x06);
    write_indexed(vga, SEQUENCER, 0x02, 0x0F);
    write_indexed(vga, SEQUENCER, 0x00, 0x01);
    vga.write_port(MISC_OUTPUT, 0xE7);
    write_indexed(vga, SEQUENCER, 0x00, 0x03);
    vga.write_port(CRTC, 0x11);
    vga.write_port(CRTC + 1, vga.read_port(CRTC + 1) & 0x7F);
    for (const auto& [index, value] : table) write_indexed(vga, CRTC, index, value);
}

// Every DAC entry gets its own colour: red holds the entry's low six bits, green the top two.
inline void load_identifying_dac(Vga& vga) {
    vga.write_port(DAC_WRITE_INDEX, 0);
    for (int entry = 0; entry < 256; ++entry) {
        vga.write_port(DAC_DATA, entry & 63);
        vga.write_port(DAC_DATA, entry >> 6);
        vga.write_port(DAC_DATA, 0);
    }
}

// The DAC entry that pixel (x, y) of a frame shows, under load_identifying_dac.
inline int dac_entry_at(const Frame& frame, int x, int y) {
    const uint8_t* rgb = &frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3];
    return rgb[0] >> 2 | (rgb[1] >> 2) << 6;
}

// Bytes without a short period, so that reading from a wrong offset shows.
inline uint8_t pattern(uint32_t position) {
    return static_cast<uint8_t>((position * 2654435761u) >> 24);
}

// Mode 0x13 with byte A of the window holding pattern(A) and every DAC entry identifiable.
inline void set_patterned_mode_13(Vga& vga) {
    vga.set_mode(0x13);
    load_identifying_dac(vga);
    for (uint32_t offset = 0; offset < 65536; ++offset) {
        vga.write_memory(static_cast<uint16_t>(offset), pattern(offset));
    }
}

// The first tick at which the beam has passed `dots` dots of a frame started at tick 0.
inline Tick tick_of_dot(uint64_t dots, uint64_t dot_hz) {
    return static_cast<Tick>((dots * MASTER_HZ + dot_hz - 1) / dot_hz);
}

// Lets the beam run on to the retrace of a later frame, whose top has taken the start address
// written before it.
inline void run_to_next_frame(Machine& machine) {
    const Vga& vga = machine.vga();
    machine.advance_to(vga.next_vertical_retrace(vga.next_vertical_retrace(machine.now()) + 1));
}

// The lines of text cell (column, row) of a 720x400 frame that `colour` fills across all nine
// columns: the cursor's lines, as no glyph but those of line graphics fills the ninth column.
inline std::vector<int> lines_filled_with(const Frame& frame, int column, int row,
                                          const std::array<uint8_t, 3>& colour) {
    std::vector<int> lines;
    for (int y = 0; y < 16; ++y) {
        int filled = 0;
        for (int x = 0; x < 9; ++x) {
            const uint8_t* rgb = &frame.rgb[((row * 16 + y) * 720 + column * 9 + x) * 3];
            filled += std::equal(colour.begin(), colour.end(), rgb);
        }
        if (filled == 9) lines.push_back(y);
    }
    return lines;
}

}  // namespace retrace::vga_testing
