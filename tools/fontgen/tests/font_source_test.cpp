#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/fontgen/font_source.h"

namespace retrace::fontgen {
namespace {

std::string rows(const std::string& first, int count = 16) {
    std::string text = first + "\n";
    for (int i = 1; i < count; ++i) text += "........\n";
    return text;
}

std::vector<uint8_t> parse(const std::string& text, int glyph_rows = 16) {
    std::istringstream in(text);
    return parse_font_source(in, glyph_rows);
}

TEST(FontSource, TurnsRowsIntoBytesWithTheLeftmostPixelInBit7) {
    const std::vector<uint8_t> font = parse("; comment\n\nglyph 0x41 capital A\n" +
                                            rows("#......#") + "\nglyph 0xFF\n" + rows("...##..."));
    EXPECT_EQ(font[0x41 * 16], 0x81);
    EXPECT_EQ(font[0x41 * 16 + 1], 0x00);
    EXPECT_EQ(font[0xFF * 16], 0x18);
    EXPECT_EQ(font[0x42 * 16], 0x00);  // not drawn: blank
}

TEST(FontSource, ReadsGlyphsOfTheRequestedHeight) {
    const std::vector<uint8_t> font = parse(
        "glyph 0x01\n" + rows("#.......", 8) + "glyph 0x02\n" + rows("........", 7) + "##......\n",
        8);
    ASSERT_EQ(font.size(), 256u * 8);
    EXPECT_EQ(font[8], 0x80);
    EXPECT_EQ(font[2 * 8 + 7], 0xC0);
}

TEST(FontSource, RejectsMalformedDrawingsWithTheLineNumber) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"row too short", "glyph 0x41\n" + rows("#######"), "line 2: a glyph row"},
        {"foreign pixel", "glyph 0x41\n" + rows("###x####"), "line 2: a glyph row"},
        {"missing rows", "glyph 0x41\n" + rows("........", 15), "glyph ends before its row 16"},
        {"code too large", "glyph 0x100\n" + rows("........"), "line 1: character code"},
        {"drawn twice", "glyph 0x20\n" + rows("........") + "glyph 0x20\n" + rows("........"),
         "line 18: glyph drawn twice"},
        {"stray row", "........\n", "line 1: expected 'glyph 0xNN'"},
    };
    for (const Case& c : cases) {
        try {
            parse(c.text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const FontSourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace retrace::fontgen
