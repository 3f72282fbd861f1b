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

// Eight text pixels at once: a byte with each of eight bytes set to it, and for each glyph row a
// mask with 0xFF in the bytes (in memory order on a little-endian host, left pixel first) whose
// glyph bit is set.
constexpr uint64_t ALL_EIGHT = 0x0101010101010101;
constexpr std::array<uint64_t, 256> GLYPH_MASKS = [] {
    std::array<uint64_t, 256> masks{};
    for (int glyph_row = 0; glyph_row < 256; ++glyph_row) {
        for (int x = 0; x < 8; ++x) {
            if ((glyph_row >> (7 - x)) & 1) masks[glyph_row] |= uint64_t{0xFF} << (8 * x);
        }
    }
    return masks;
}();

// Colour indices of one displayed line, one per pixel: a DAC entry in graphics, a text colour
// (0-15) in text mode.
using LineIndices = std::array<uint8_t, 256 * 9>;

// Turns a line's colour indices into RGB while the beam draws it. Before the line, every DAC
// write the beam made on an earlier scan line reaches `apply`; a write on the line itself
// splits it at the pixel the beam was drawing, so that the pixels from there on show the new
// colour (a red flash shorter than a line is a dash); one in the line's horizontal blanking is
// left for the next line. `colours` holds red, green, blue and a spare byte for each index and
// is what `apply` changes.
template <class Write, class Apply>
class LinePainter {
  public:
    LinePainter(std::span<const Write> writes, int width, uint32_t display_dots,
                const uint8_t* colours, Apply apply)
        : writes_(writes),
          width_(static_cast<uint32_t>(width)),
          display_dots_(display_dots),
          colours_(colours),
          apply_(apply) {}

    // Paints the line drawn on scan line `line` to `out`; returns the end of its pixels.
    uint8_t* paint(const uint8_t* indices, uint16_t line, uint8_t* out) {
        for (; next_ < writes_.size() && writes_[next_].line < line; ++next_) {
            apply_(writes_[next_]);
        }
        uint32_t x = 0;
        for (; next_ < writes_.size() && writes_[next_].line == line; ++next_) {
            const uint32_t split = writes_[next_].dot * width_ / display_dots_;
            if (split >= width_) break;
            out = paint_pixels(indices, x, split, out);
            x = split;
            apply_(writes_[next_]);
        }
        return paint_pixels(indices, x, width_, out);
    }

  private:
    uint8_t* paint_pixels(const uint8_t* indices, uint32_t from, uint32_t to, uint8_t* out) const {
        if (from == to) return out;
        // A local copy: stores through `out` could otherwise change the member for all the
        // compiler knows, and it would reload it for every pixel.
        const uint8_t* const colours = colours_;
        // Four bytes a pixel, each overwriting the spare byte of the one before; the last pixel
        // three, so that nothing lands past the segment.
        for (uint32_t x = from; x + 1 < to; ++x, out += 3) {
            std::memcpy(out, &colours[indices[x] * 4], 4);
        }
        std::memcpy(out, &colours[indices[to - 1] * 4], 3);
        return out + 3;
    }

    std::span<const Write> writes_;
    size_t next_ = 0;
    const uint32_t width_;
    const uint32_t display_dots_;
    const uint8_t* const colours_;
    Apply apply_;
};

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
    std::array<uint8_t, 256 * 4> rgb{};
    for (size_t i = 0; i < top.dac.size(); ++i) {
        rgb[i / 3 * 4 + i % 3] = expand_component(top.dac[i]);
    }
    LinePainter painter(top.dac_writes, frame.width, timing_.display_dots, rgb.data(),
                        [&rgb](const DacWrite& write) {
                            rgb[write.component / 3 * 4 + write.component % 3] =
                                expand_component(write.value);
                        });

    // Doubleword addressing reaches 16 K offsets per plane: 64 KB of chain-4 CPU addresses.
    const uint32_t wrap = (crtc_[CRTC_UNDERLINE_LOCATION] & UNDERLINE_DOUBLEWORD) ? 0x3FFF : 0xFFFF;
    const uint32_t row_stride = crtc_[CRTC_OFFSET] * 2u;
    LineIndices indices;
    uint8_t* out = frame.rgb.data();
    for (int y = 0; y < height; ++y) {
        const uint32_t row_start = top.start_address + rows[y].memory_row * row_stride;
        uint8_t* index = indices.data();
        for (int q = 0; q < quads; ++q) {
            const uint32_t offset = (row_start + q) & wrap;
            for (int plane = 0; plane < 4; ++plane) *index++ = planes_[plane][offset];
        }
        out = painter.paint(indices.data(), rows[y].line, out);
    }
}

std::array<uint8_t, 16> Vga::text_colour_entries() const {
    const uint8_t mode_control = attribute_[ATTR_MODE_CONTROL];
    const uint8_t colour_select = attribute_[ATTR_COLOUR_SELECT];
    std::array<uint8_t, 16> entries;
    for (int c = 0; c < 16; ++c) {
        const uint8_t palette = attribute_[c & attribute_[ATTR_COLOUR_PLANE_ENABLE] & 0x0F];
        const uint8_t bits_54 = (mode_control & MODE_PALETTE_BITS_54)
                                    ? static_cast<uint8_t>((colour_select & 3) << 4)
                                    : palette & 0x30;
        entries[c] = static_cast<uint8_t>((colour_select & 0x0C) << 4 | bits_54 | (palette & 0x0F));
    }
    return entries;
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
    const std::array<uint8_t, 16> entries = text_colour_entries();
    std::array<uint8_t, 16 * 4> colours{};
    for (int c = 0; c < 16; ++c) {
        for (int k = 0; k < 3; ++k) {
            colours[c * 4 + k] = expand_component(top.dac[entries[c] * 3 + k]);
        }
    }
    LinePainter painter(top.dac_writes, frame.width, timing_.display_dots, colours.data(),
                        [&entries, &colours](const DacWrite& write) {
                            const int entry = write.component / 3;
                            const int k = write.component % 3;
                            for (int c = 0; c < 16; ++c) {
                                if (entries[c] == entry) {
                                    colours[c * 4 + k] = expand_component(write.value);
                                }
                            }
                        });
    const uint8_t background_mask = (mode_control & MODE_BLINK) ? 0x07 : 0x0F;
    const bool line_graphics = mode_control & MODE_LINE_GRAPHICS;
    const bool cursor_shown = !(crtc_[CRTC_CURSOR_START] & CURSOR_DISABLE) &&
                              (frame_count(scheduler_.now()) / CURSOR_BLINK_FRAMES) % 2 == 0;
    const uint8_t cursor_start = crtc_[CRTC_CURSOR_START] & CURSOR_SCAN_LINE;
    const uint8_t cursor_end = crtc_[CRTC_CURSOR_END] & CURSOR_SCAN_LINE;
    const auto cursor_cell = static_cast<uint16_t>(crtc_[CRTC_CURSOR_LOCATION_HIGH] << 8 |
                                                   crtc_[CRTC_CURSOR_LOCATION_LOW]);

    const uint32_t row_stride = crtc_[CRTC_OFFSET] * 2u;
    LineIndices indices;
    uint8_t* out = frame.rgb.data();
    for (int y = 0; y < height; ++y) {
        const uint32_t row_start = top.start_address + rows[y].memory_row * row_stride;
        const uint8_t row_scan = rows[y].row_scan;
        const bool cursor_line = cursor_shown && row_scan >= cursor_start && row_scan <= cursor_end;
        uint8_t* index = indices.data();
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
            const uint8_t fg = attribute & 0x0F;
            const uint8_t bg = (attribute >> 4) & background_mask;
            const uint64_t eight_bg = bg * ALL_EIGHT;
            const uint64_t eight =
                eight_bg ^ ((fg * ALL_EIGHT ^ eight_bg) & GLYPH_MASKS[glyph_row]);
            std::memcpy(index, &eight, 8);
            index += 8;
            if (cell_width == 9) {
                // Box-drawing characters run on into the ninth column.
                const bool extend =
                    cursor || (line_graphics && character >= 0xC0 && character <= 0xDF);
                *index++ = extend && (glyph_row & 1) ? fg : bg;
            }
        }
        out = painter.paint(indices.data(), rows[y].line, out);
    }
}

}  // namespace retrace
