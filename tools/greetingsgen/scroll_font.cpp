#include "tools/greetingsgen/scroll_font.h"

#include <algorithm>

#include "greetings/asset_formats.h"
#include "tools/fontgen/font_source.h"

namespace retrace::greetingsgen {

namespace format = greetings_format;

std::vector<uint8_t> scroll_font_file(std::istream& drawings) {
    const std::vector<uint8_t> glyphs =
        fontgen::parse_font_source(drawings, format::FONT_GLYPH_BYTES);
    std::vector<uint8_t> file(format::FONT_SIZE, 0);
    std::copy(format::FONT_HEADER.begin(), format::FONT_HEADER.end(), file.begin());
    std::copy(glyphs.begin(), glyphs.end(), file.begin() + format::FONT_HEADER.size());
    return file;
}

}  // namespace retrace::greetingsgen
