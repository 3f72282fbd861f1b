// The scroller's 8x8 font file, built from its drawings (the glyph source of tools/fontgen with
// 8 rows a glyph): the header, 256 glyphs of 8 bytes, then 8 zero bytes.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

namespace retrace::greetingsgen {

// Throws fontgen::FontSourceError for a malformed drawing.
std::vector<uint8_t> scroll_font_file(std::istream& drawings);

}  // namespace retrace::greetingsgen
