// The vertical text column at pixels 352-359, drawn relative to the sway's start line.
#include <algorithm>

#include "greetings/greetings.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

namespace fmt = greetings_format;

constexpr uint8_t SEQ_MAP_MASK = 0x02;
constexpr uint8_t ALL_PLANES = 0x0F;
constexpr uint16_t COLUMN_BYTE = 88;  // bytes 88 and 89 of a line hold pixels 352-359
constexpr uint16_t FIRST_TEXT_LINE = 168;
// The two lines above and below the text, cleared to erase what the last frame left there.
constexpr uint16_t CLEARED_ABOVE = FIRST_TEXT_LINE - 2;
constexpr uint16_t CLEARED_BELOW = FIRST_TEXT_LINE + 2 * Greetings::STRIP_ROWS;
constexpr uint8_t FIRST_TEXT_COLOUR = 5;  // strip p is drawn in palette entry 5 + p

}  // namespace

void Greetings::draw_text_column() {
    const uint8_t r = display_settings.sway_row;
    const auto line_offset = [r](uint16_t line) {
        return static_cast<uint16_t>((r + line) * LINE_BYTES + COLUMN_BYTE);
    };
    const auto clear_two_lines = [&](uint16_t first) {
        for (uint16_t line = first; line < first + 2; ++line) {
            machine_.vram_write8(line_offset(line), 0);
            machine_.vram_write8(static_cast<uint16_t>(line_offset(line) + 1), 0);
        }
    };

    write_sequencer(machine_, SEQ_MAP_MASK, ALL_PLANES);
    clear_two_lines(CLEARED_ABOVE);
    for (size_t p = 0; p < STRIPS; ++p) {
        write_sequencer(machine_, SEQ_MAP_MASK, static_cast<uint8_t>(1 << (p % 4)));
        const uint16_t byte_in_line = p / 4;
        const uint8_t* strip = &column_buffer[p * STRIP_ROWS];
        for (uint16_t j = 0; j < STRIP_ROWS; ++j) {
            const uint16_t line = static_cast<uint16_t>(FIRST_TEXT_LINE + 2 * j);
            machine_.vram_write8(static_cast<uint16_t>(line_offset(line) + byte_in_line), strip[j]);
            machine_.vram_write8(static_cast<uint16_t>(line_offset(line + 1) + byte_in_line),
                                 strip[j]);
        }
    }
    write_sequencer(machine_, SEQ_MAP_MASK, ALL_PLANES);
    clear_two_lines(CLEARED_BELOW);
}

void Greetings::shift_text_column() {
    for (size_t p = 0; p < STRIPS; ++p) {
        const auto strip = column_buffer.begin() + static_cast<ptrdiff_t>(p * STRIP_ROWS);
        std::copy(strip + 1, strip + STRIP_ROWS, strip);
    }
}

void Greetings::add_text_column() {
    uint8_t character = scroll_text_[text_position];
    if (character == fmt::SCROLL_TEXT_END_MARKER) {
        text_position = 0;
        character = scroll_text_[text_position];
    }
    const uint8_t m = glyph_mask;
    glyph_mask = static_cast<uint8_t>(glyph_mask >> 1 | glyph_mask << 7);

    const uint8_t* glyph = &font8x8_[fmt::FONT_HEADER.size() + character * fmt::FONT_GLYPH_BYTES];
    for (size_t p = 0; p < STRIPS; ++p) {
        // Strip 0 shows the glyph's bottom row: the letter lies turned clockwise.
        column_buffer[p * STRIP_ROWS + STRIP_ROWS - 1] =
            (glyph[7 - p] & m) ? static_cast<uint8_t>(FIRST_TEXT_COLOUR + p) : 0;
    }
    if (++glyph_column == 8) {
        glyph_column = 0;
        ++text_position;
    }
}

}  // namespace retrace
