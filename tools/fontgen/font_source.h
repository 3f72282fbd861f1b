// The readable source of the text-mode font: each glyph drawn as 16 rows of 8 pixels.
//
//   ; a comment (between glyphs; blank lines are ignored there too)
//   glyph 0x41 capital A        (character code in hex, then any label)
//   ...##...                    16 rows follow, '#' ink and '.' paper, leftmost pixel first
//
// Glyphs that are not drawn stay blank.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>

namespace retrace::fontgen {

constexpr int GLYPH_COUNT = 256;
constexpr int GLYPH_ROWS = 16;
constexpr int GLYPH_WIDTH = 8;

// 256 glyphs of 16 bytes, one byte per row, bit 7 the leftmost pixel.
using FontBitmap = std::array<uint8_t, GLYPH_COUNT * GLYPH_ROWS>;

class FontSourceError : public std::runtime_error {
  public:
    FontSourceError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message) {}
};

FontBitmap parse_font_source(std::istream& in);

}  // namespace retrace::fontgen
