// The BIOS mode set: the standard register values of modes 0x13 and 0x03, cleared memory,
// the default colours and, in text mode, the font in plane 2.
#include <algorithm>
#include <cstddef>

#include "embedded/font8x16.h"
#include "platform/vga/default_palettes.h"
#include "platform/vga/vga.h"

namespace retrace {
namespace {

struct ModeRegisters {
    uint8_t misc_output;
    std::array<uint8_t, 5> sequencer;
    std::array<uint8_t, 25> crtc;
    std::array<uint8_t, 9> graphics;
    std::array<uint8_t, 21> attribute;
};

// 320x200, 256 colours, chain-4: 25 MHz clock, 8-dot characters, each line shown twice.
constexpr ModeRegisters MODE_13_REGISTERS = {
    0x63,
    {0x03, 0x01, 0x0F, 0x00, 0x0E},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
     0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x41, 0x00, 0x0F, 0x00, 0x00},
};

// 80x25 text in 9x16 cells (720x400): 28 MHz clock, odd/even memory at B800.
constexpr ModeRegisters MODE_03_REGISTERS = {
    0x67,
    {0x03, 0x00, 0x03, 0x00, 0x02},
    {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00},
};

// The bits that make a register set a mode: the dot clock and sync polarities, the character
// clock, the memory organisation (chain-4, odd/even, the window's place, 256-colour shifting)
// and the CRTC's timing, line length and addressing. A program may change every other bit
// (the start address, the cursor, the line compare, the map mask, the write and read modes,
// the CRTC's write protection) and still be in the mode.
constexpr uint8_t MISC_MODE_BITS = 0xCC;
constexpr std::array<uint8_t, 5> SEQUENCER_MODE_BITS = {0x00, 0x1D, 0x00, 0x00, 0x0C};
constexpr std::array<uint8_t, 25> CRTC_MODE_BITS = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x00, 0xBF, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xFF, 0x0F, 0xFF, 0xFF, 0x60, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::array<uint8_t, 9> GRAPHICS_MODE_BITS = {0x00, 0x00, 0x00, 0x00, 0x00,
                                                       0x70, 0x0F, 0x00, 0x00};
constexpr uint8_t ATTRIBUTE_MODE_CONTROL = 0x10;

template <size_t N>
bool same_bits(const std::array<uint8_t, N>& held, const std::array<uint8_t, N>& wanted,
               const std::array<uint8_t, N>& mask) {
    for (size_t i = 0; i < N; ++i) {
        if ((held[i] ^ wanted[i]) & mask[i]) return false;
    }
    return true;
}

constexpr uint8_t BLANK_CHARACTER = ' ';
constexpr uint8_t GREY_ON_BLACK = 0x07;
constexpr size_t GLYPH_ROWS = 16;

}  // namespace

Vga::Vga(Scheduler& scheduler) : scheduler_(scheduler) {
    set_mode(0x03);
}

void Vga::set_mode(uint8_t mode) {
    if (mode != 0x13 && mode != 0x03) return;
    const ModeRegisters& regs = mode == 0x13 ? MODE_13_REGISTERS : MODE_03_REGISTERS;
    mode_ = mode;
    misc_output_ = regs.misc_output;
    sequencer_.fill(0);
    std::copy(regs.sequencer.begin(), regs.sequencer.end(), sequencer_.begin());
    crtc_ = regs.crtc;
    graphics_ = regs.graphics;
    attribute_ = regs.attribute;
    attribute_index_ = 0x20;  // palette address source: the screen is on
    attribute_flip_flop_ = false;
    dac_write_index_ = dac_read_index_ = 0;
    for (auto& plane : planes_) plane.fill(0);

    if (mode == 0x13) {
        dac_ = default_256_colour_palette();
    } else {
        dac_ = default_text_palette();
        planes_[0].fill(BLANK_CHARACTER);
        planes_[1].fill(GREY_ON_BLACK);
        const std::span<const uint8_t> font = embedded::font8x16();
        for (size_t glyph = 0; glyph < font.size() / GLYPH_ROWS; ++glyph) {
            std::copy_n(font.begin() + glyph * GLYPH_ROWS, GLYPH_ROWS,
                        planes_[FONT_PLANE].begin() + glyph * FONT_GLYPH_STRIDE);
        }
    }
    timing_changed();
}

std::optional<uint8_t> Vga::bios_mode_in_registers() const {
    std::array<uint8_t, 5> sequencer{};
    std::copy_n(sequencer_.begin(), sequencer.size(), sequencer.begin());
    for (const uint8_t mode : {uint8_t{0x13}, uint8_t{0x03}}) {
        const ModeRegisters& regs = mode == 0x13 ? MODE_13_REGISTERS : MODE_03_REGISTERS;
        if (((misc_output_ ^ regs.misc_output) & MISC_MODE_BITS) == 0 &&
            same_bits(sequencer, regs.sequencer, SEQUENCER_MODE_BITS) &&
            same_bits(crtc_, regs.crtc, CRTC_MODE_BITS) &&
            same_bits(graphics_, regs.graphics, GRAPHICS_MODE_BITS) &&
            attribute_[ATTRIBUTE_MODE_CONTROL] == regs.attribute[ATTRIBUTE_MODE_CONTROL]) {
            return mode;
        }
    }
    return std::nullopt;
}

}  // namespace retrace
