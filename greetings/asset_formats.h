// The layouts of the data that greetings carries, shared by the program and the tools that
// make its assets (the arrows point from the tools to the program, never back).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace retrace::greetings_format {

// Title picture: 320x200 palette indices, rows top to bottom; its palette is 256 entries of
// red, green, blue, each 0-63.
constexpr size_t TITLE_WIDTH = 320;
constexpr size_t TITLE_HEIGHT = 200;
constexpr size_t TITLE_SIZE = TITLE_WIDTH * TITLE_HEIGHT;
constexpr size_t PALETTE_SIZE = 768;
constexpr uint8_t MAX_DAC_VALUE = 63;

// Tall picture: a "mhwanh" raw file, an 80-byte header then one byte (0-15) per pixel.
constexpr size_t TALL_WIDTH = 352;
constexpr size_t TALL_HEIGHT = 572;
constexpr size_t TALL_LEVELS = 16;
constexpr size_t TALL_HEADER_SIZE = 80;
constexpr size_t TALL_PIXELS = TALL_WIDTH * TALL_HEIGHT;
constexpr size_t TALL_FILE_SIZE = TALL_HEADER_SIZE + TALL_PIXELS;
constexpr std::array<char, 6> TALL_SIGNATURE{'m', 'h', 'w', 'a', 'n', 'h'};
constexpr uint16_t TALL_VERSION = 4;
constexpr size_t TALL_PALETTE_OFFSET = 32;  // 16 entries of 8-bit RGB: entry k is grey 16k

// 8x8 font: an 8-byte header, 256 glyphs of 8 rows (bit 7 the leftmost pixel), 8 zero bytes.
constexpr std::array<uint8_t, 8> FONT_HEADER{0xAA, 0x55, 8, 0, 8, 0, 8, 0};
constexpr size_t FONT_GLYPH_BYTES = 8;
constexpr size_t FONT_GLYPHS = 256;
constexpr size_t FONT_SIZE = FONT_HEADER.size() + FONT_GLYPHS * FONT_GLYPH_BYTES + 8;

// Scroll text: printable ASCII filled up with spaces to a fixed length, then the end marker.
constexpr size_t SCROLL_TEXT_LENGTH = 3957;
constexpr size_t SCROLL_TEXT_LEADING_SPACES = 21;
constexpr uint8_t SCROLL_TEXT_END_MARKER = 0xFF;
constexpr size_t SCROLL_TEXT_SIZE = SCROLL_TEXT_LENGTH + 1;

// Effect tables. The initial working and target palettes: PALETTE_SIZE bytes each. A CRTC table:
// (register index, value) pairs in the order they are written. The sway sine: one byte per
// step of the 256-step circle.
constexpr size_t CRTC_TABLE_PAIRS = 17;
constexpr size_t CRTC_TABLE_SIZE = CRTC_TABLE_PAIRS * 2;
constexpr size_t SWAY_SINE_SIZE = 256;

}  // namespace retrace::greetings_format
