// What the monitor shows: the displayed lines of one frame, in the order the beam draws them,
// turned into RGB through the attribute controller (text) and the DAC.
#include <cstring>
#include <span>

#include "platform/vga/vga.h"

namespace retrace {
namespace {

constexpr uint8_t CRTC_DISPLAY_END = 0x01;
constexpr uint8_t CRTC_MAX_SCAN_LINE = 0x09;
constexpr uint8_t CRTC_CURSOR_START = 0x0A;
constexpr uint8_t CRTC_CURSOR_END = 0x0B;
constexpr uint8_t CRTC_CURSOR_LOCATION_HIGH = 0x0E;
constexpr uint8_t CRTC_CURSOR_LOCATION_LOW = 0x0F;
constexpr uint8_t CURSOR_DISABLE = 0x20;
constexpr uint8_t CURSOR_SCAN_LINE = 0x1F;
constexpr uint64_t CURSOR_BLINK_FRAMES = 16;  // shown for 16 frames, then hidden for 16
constexpr uint8_t CRTC_OFFSET = 0x13;
constexpr uint8_t CRTC_UNDERLINE_LOCATION = 0x14;
constexpr uint8_t UNDERLINE_DOUBLEWORD = 0x40;
constexpr uint8_t ATTR_MODE_CONTROL = 0x10;
constexpr uint8_t MODE_GRAPHICS = 0x01;
constexpr uint8_t MODE_LINE_GRAPHICS = 0x04;
constexpr uint8_t MODE_BLINK = 0x08;
constexpr uint8_t MODE_PALETTE_BITS_54 = 0x80;
constexpr uint8_t ATTR_COLOUR_PLANE_ENABLE = 0x12;
constexpr uint8_t ATTR_COLOUR_SELECT = 0x14;
constexpr int PIXELS_PER_CHAR_256_COLOURS = 4;
constexpr int FONT_PLANE = 2;
constexpr int FONT_GLYPH_STRIDE = 32;

// One row of the picture: the scan line of the frame that draws it, the memory row the CRTC
// fetches and the scan line within that row.
struct ScanRow {
    uint16_t line;
    uint16_t memory_row;
    uint8_t row_scan;
};

// The displayed lines in counter order. A line that repeats the one shown just before it (the
// scan lines of one memory row in graphics, the doubled lines of scan doubling) is left out.
int collect_rows(const CrtcTiming& timing, uint8_t max_scan_line, bool whole_rows,
                 std::array<ScanRow, CrtcTiming::MAX_LINES>& rows) {
    const uint32_t doubling = max_scan_line >> 7;
    const uint32_t lines_per_row = (max_scan_line & 0x1F) + 1u;
    int count = 0;
    uint32_t previous_key = ~0u;
    for (uint32_t line = 0; line < timing.total_lines; ++line) {
        if (!(timing.line_flags[line] & CrtcTiming::DISPLAYED)) continue;
        const uint32_t row_line = line >> doubling;
        const uint32_t key = whole_rows ? row_line / lines_per_row : row_line;
        if (key == previous_key) continue;
        previous_key = key;
        rows[count++] = {static_cast<uint16_t>(line),
                         static_cast<uint16_t>(row_line / lines_per_row),
                         static_cast<uint8_t>(row_line % lines_per_row)};
    }
    return count;
}

uint8_t expand_component(uint8_t six_bits) {
    return static_cast<uint8_t>(six_bits << 2 | six_bits >> 4);
}

// Hands `apply` each DAC write from `next` on that the beam made on or above `line`, and moves
// `next` past them; true when there was one.
template <class Write, class Apply>
bool replay_dac_writes(std::span<const Write> writes, size_t& next, uint16_t line, Apply apply) {
    const size_t first = next;
    for (; next < writes.size() && writes[next].line <= line; ++next) apply(writes[next]);
    return next != first;
}

void shape_frame(Frame& frame, int width, int height) {
    frame.width = width;
    frame.height = height;
    frame.rgb.resize(static_cast<size_t>(width) * height * 3);
}

}  // namespace

void Vga::scan_out(Frame& frame) const {
    if (attribute_[ATTR_MODE_CONTROL] & MODE_GRAPHICS) {
        scan_out_graphics(frame);
    } else {
        scan_out_text(frame);
    }
}

// 256 colours: every byte is a DAC index; four pixels per plane offset, pixel x in plane x & 3.
void Vga::scan_out_graphics(Frame& frame) const {
    std::array<ScanRow, CrtcTiming::MAX_LINES> rows;
    const int height = collect_rows(timing_, crtc_[CRTC_MAX_SCAN_LINE], true, rows);
    const int quads = crtc_[CRTC_DISPLAY_END] + 1;
    shape_frame(frame, quads * PIXELS_PER_CHAR_256_COLOURS, height);

    const FrameTop top = frame_top();
    std::array<uint8_t, 768> rgb;
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = expand_component(top.dac[i]);
    size_t next_write = 0;

    // Doubleword addressing reaches 16 K offsets per plane: 64 KB of chain-4 CPU addresses.
    const uint32_t wrap = (crtc_[CRTC_UNDERLINE_LOCATION] & UNDERLINE_DOUBLEWORD) ? 0x3FFF : 0xFFFF;
    const uint32_t row_stride = crtc_[CRTC_OFFSET] * 2u;
    uint8_t* out = frame.rgb.data();
    for (int y = 0; y < height; ++y) {
        replay_dac_writes(top.dac_writes, next_write, rows[y].line, [&rgb](const DacWrite& write) {
            rgb[write.component] = expand_component(write.value);
        });
        const uint32_t row_start = top.start_address + rows[y].memory_row * row_stride;
        for (int q = 0; q < quads; ++q) {
            const uint32_t offset = (row_start + q) & wrap;
            for (int plane = 0; plane < 4; ++plane, out += 3) {
                std::memcpy(out, &rgb[planes_[plane][offset] * 3], 3);
            }
        }
    }
}

// The sixteen text colours through the palette registers and the colour select into `dac`.
std::array<std::array<uint8_t, 3>, 16> Vga::text_colours(
    const std::array<uint8_t, 768>& dac) const {
    const uint8_t mode_control = attribute_[ATTR_MODE_CONTROL];
    const uint8_t colour_select = attribute_[ATTR_COLOUR_SELECT];
    std::array<std::array<uint8_t, 3>, 16> colours;
    for (int c = 0; c < 16; ++c) {
        const uint8_t palette = attribute_[c & attribute_[ATTR_COLOUR_PLANE_ENABLE] & 0x0F];
        const uint8_t bits_54 = (mode_control & MODE_PALETTE_BITS_54)
                                    ? static_cast<uint8_t>((colour_select & 3) << 4)
                                    : palette & 0x30;
        const int index = (colour_select & 0x0C) << 4 | bits_54 | (palette & 0x0F);
        for (int k = 0; k < 3; ++k) colours[c][k] = expand_component(dac[index * 3 + k]);
    }
    return colours;
}

// Text: character in plane 0, attribute in plane 1, glyphs in plane 2; foreground from the
// attribute's low nibble, background from its high nibble, each through the palette registers.
// The cursor fills its cell's scan lines from the cursor start to the cursor end register (none
// when the start lies below the end) with the cell's foreground, in every other 16 frames.
void Vga::scan_out_text(Frame& frame) const {
    std::array<ScanRow, CrtcTiming::MAX_LINES> rows;
    const int height = collect_rows(timing_, crtc_[CRTC_MAX_SCAN_LINE], false, rows);
    const int columns = crtc_[CRTC_DISPLAY_END] + 1;
    const int cell_width = static_cast<int>(timing_.dots_per_char);
    shape_frame(frame, columns * cell_width, height);

    const uint8_t mode_control = attribute_[ATTR_MODE_CONTROL];
    const FrameTop top = frame_top();
    std::array<uint8_t, 768> dac = top.dac;
    std::array<std::array<uint8_t, 3>, 16> colours = text_colours(dac);
    size_t next_write = 0;
    const uint8_t background_mask = (mode_control & MODE_BLINK) ? 0x07 : 0x0F;
    const bool line_graphics = mode_control & MODE_LINE_GRAPHICS;
    const bool cursor_shown = !(crtc_[CRTC_CURSOR_START] & CURSOR_DISABLE) &&
                              (frame_count(scheduler_.now()) / CURSOR_BLINK_FRAMES) % 2 == 0;
    const uint8_t cursor_start = crtc_[CRTC_CURSOR_START] & CURSOR_SCAN_LINE;
    const uint8_t cursor_end = crtc_[CRTC_CURSOR_END] & CURSOR_SCAN_LINE;
    const auto cursor_cell = static_cast<uint16_t>(crtc_[CRTC_CURSOR_LOCATION_HIGH] << 8 |
                                                   crtc_[CRTC_CURSOR_LOCATION_LOW]);

    const uint32_t row_stride = crtc_[CRTC_OFFSET] * 2u;
    uint8_t* out = frame.rgb.data();
    for (int y = 0; y < height; ++y) {
        if (replay_dac_writes(
                top.dac_writes, next_write, rows[y].line,
                [&dac](const DacWrite& write) { dac[write.component] = write.value; })) {
            colours = text_colours(dac);
        }
        const uint32_t row_start = top.start_address + rows[y].memory_row * row_stride;
        const uint8_t row_scan = rows[y].row_scan;
        const bool cursor_line = cursor_shown && row_scan >= cursor_start && row_scan <= cursor_end;
        for (int column = 0; column < columns; ++column) {
            const uint16_t cell = static_cast<uint16_t>(row_start + column);
            const uint8_t character = planes_[0][cell];
            const uint8_t attribute = planes_[1][cell];
            const bool cursor = cursor_line && cell == cursor_cell;
            const uint8_t glyph_row =
                cursor ? 0xFF
                : row_scan < FONT_GLYPH_STRIDE
                    ? planes_[FONT_PLANE][character * FONT_GLYPH_STRIDE + row_scan]
                    : 0;
            const uint8_t* fg = colours[attribute & 0x0F].data();
            const uint8_t* bg = colours[(attribute >> 4) & background_mask].data();
            for (int bit = 7; bit >= 0; --bit, out += 3) {
                std::memcpy(out, (glyph_row >> bit) & 1 ? fg : bg, 3);
            }
            if (cell_width == 9) {
                // Box-drawing characters run on into the ninth column.
                const bool extend =
                    cursor || (line_graphics && character >= 0xC0 && character <= 0xDF);
                std::memcpy(out, extend && (glyph_row & 1) ? fg : bg, 3);
                out += 3;
            }
        }
    }
}

}  // namespace retrace
