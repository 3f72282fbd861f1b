// The readable source of a bitmap font: each glyph drawn as rows of 8 pixels (16 rows for the
// text-mode font, 8 for the greetings scroller's font).
//
//   ; a comment (between glyphs; blank lines are ignored there too)
//   glyph 0x41 capital A        (character code in hex, then any label)
//   ...##...                    its rows follow, '#' ink and '.' paper, leftmost pixel first
//
// Glyphs that are not drawn stay blank.
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace retrace::fontgen {

constexpr int GLYPH_COUNT = 256;
constexpr int GLYPH_WIDTH = 8;

class FontSourceError : public std::runtime_error {
  public:
    FontSourceError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message) {}
};

// 256 glyphs of `glyph_rows` bytes, one byte per row, bit 7 the leftmost pixel.
std::vector<uint8_t> parse_font_source(std::istream& in, int glyph_rows);

}  // namespace retrace::fontgen
