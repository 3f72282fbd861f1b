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

constexpr uint8_t BLANK_CHARACTER = ' ';
constexpr uint8_t GREY_ON_BLACK = 0x07;
constexpr size_t GLYPH_ROWS = 16;
constexpr size_t FONT_PLANE_GLYPH_STRIDE = 32;  // the character generator's slot per glyph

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
                        planes_[2].begin() + glyph * FONT_PLANE_GLYPH_STRIDE);
        }
    }
    timing_changed();
}

}  // namespace retrace
