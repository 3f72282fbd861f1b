#include "tools/greetingsgen/scroll_text.h"

#include <algorithm>
#include <cstdio>

#include "greetings/asset_formats.h"

namespace retrace::greetingsgen {
namespace {

namespace format = greetings_format;

bool is_printable(char c) {
    return c >= 0x20 && c <= 0x7E;
}

std::string hex_byte(char c) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned char>(c));
    return text;
}

}  // namespace

std::vector<uint8_t> scroll_text_block(std::istream& source) {
    std::string text;
    std::string line;
    int line_number = 0;
    while (std::getline(source, line)) {
        ++line_number;
        if (line.empty() || line[0] == ';') continue;
        for (size_t column = 0; column < line.size(); ++column) {
            if (!is_printable(line[column])) {
                throw ScrollTextError("line " + std::to_string(line_number) + ", column " +
                                      std::to_string(column + 1) + ": character " +
                                      hex_byte(line[column]) + " is not printable ASCII");
            }
        }
        if (!text.empty()) text += ' ';
        text += line;
    }
    const size_t room = format::SCROLL_TEXT_LENGTH - format::SCROLL_TEXT_LEADING_SPACES;
    if (text.size() > room) {
        throw ScrollTextError("the text is " + std::to_string(text.size()) +
                              " characters long; at most " + std::to_string(room) + " fit");
    }
    std::vector<uint8_t> block(format::SCROLL_TEXT_SIZE, ' ');
    std::copy(text.begin(), text.end(), block.begin() + format::SCROLL_TEXT_LEADING_SPACES);
    block.back() = format::SCROLL_TEXT_END_MARKER;
    return block;
}

}  // namespace retrace::greetingsgen
