#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "greetings/asset_formats.h"
#include "tools/greetingsgen/scroll_text.h"

namespace retrace::greetingsgen {
namespace {

namespace format = greetings_format;

std::vector<uint8_t> block_of(const std::string& source) {
    std::istringstream in(source);
    return scroll_text_block(in);
}

TEST(ScrollText, JoinsLinesBehindTheLeadingSpacesAndFillsUpToTheMarker) {
    const std::vector<uint8_t> block = block_of("; a note\n\nHELLO\nWORLD!\n");
    ASSERT_EQ(block.size(), format::SCROLL_TEXT_SIZE);
    std::string expected(3957, ' ');
    expected.replace(21, 12, "HELLO WORLD!");
    EXPECT_EQ(std::string(block.begin(), block.end() - 1), expected);
    EXPECT_EQ(block.back(), 0xFF);
}

TEST(ScrollText, TakesTheLongestTextThatFitsAndRefusesOneMore) {
    const size_t room = format::SCROLL_TEXT_LENGTH - format::SCROLL_TEXT_LEADING_SPACES;
    const std::vector<uint8_t> full = block_of(std::string(room, 'x'));
    EXPECT_EQ(full[format::SCROLL_TEXT_LENGTH - 1], 'x');
    EXPECT_EQ(full.back(), 0xFF);
    try {
        block_of(std::string(room, 'x') + "\ny");  // the joining space makes it two too long
        ADD_FAILURE() << "accepted";
    } catch (const ScrollTextError& error) {
        EXPECT_STREQ(error.what(), "the text is 3938 characters long; at most 3936 fit");
    }
}

TEST(ScrollText, RefusesEveryCharacterOutsidePrintableAscii) {
    struct Case {
        std::string source;
        const char* message;
    };
    const Case cases[] = {
        {"AB\tC", "line 1, column 3: character 0x09 is not printable ASCII"},
        {"; fine\nOK\r\n", "line 2, column 3: character 0x0D is not printable ASCII"},
        {"caf\xE9", "line 1, column 4: character 0xE9 is not printable ASCII"},
        {"x\x7F", "line 1, column 2: character 0x7F is not printable ASCII"},
        {"end\xFF", "line 1, column 4: character 0xFF is not printable ASCII"},
    };
    for (const Case& c : cases) {
        try {
            block_of(c.source);
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const ScrollTextError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace retrace::greetingsgen
