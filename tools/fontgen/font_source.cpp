#include "tools/fontgen/font_source.h"

#include <bitset>
#include <sstream>

namespace retrace::fontgen {
namespace {

bool is_skippable(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos || line[0] == ';';
}

uint8_t parse_row(const std::string& row, int line_number) {
    if (row.size() != GLYPH_WIDTH || row.find_first_not_of("#.") != std::string::npos) {
        throw FontSourceError(line_number, "a glyph row is 8 characters of '#' and '.'");
    }
    uint8_t bits = 0;
    for (char pixel : row) bits = static_cast<uint8_t>(bits << 1 | (pixel == '#'));
    return bits;
}

}  // namespace

std::vector<uint8_t> parse_font_source(std::istream& in, int glyph_rows) {
    std::vector<uint8_t> font(static_cast<size_t>(GLYPH_COUNT * glyph_rows));
    std::bitset<GLYPH_COUNT> drawn;
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (is_skippable(line)) continue;
        std::istringstream header(line);
        std::string keyword;
        unsigned code = 0;
        if (!(header >> keyword >> std::hex >> code) || keyword != "glyph") {
            throw FontSourceError(line_number, "expected 'glyph 0xNN'");
        }
        if (code >= GLYPH_COUNT) throw FontSourceError(line_number, "character code above 0xFF");
        if (drawn[code]) throw FontSourceError(line_number, "glyph drawn twice");
        drawn[code] = true;
        for (int row = 0; row < glyph_rows; ++row) {
            if (!std::getline(in, line)) {
                throw FontSourceError(line_number,
                                      "glyph ends before its row " + std::to_string(glyph_rows));
            }
            ++line_number;
            font[code * glyph_rows + row] = parse_row(line, line_number);
        }
    }
    return font;
}

}  // namespace retrace::fontgen
