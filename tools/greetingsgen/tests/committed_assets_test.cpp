// The format facts the greetings program relies on, checked on the committed files (that they
// are also what the generator makes is the greetingsgen.assets_match_their_sources test).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "greetings/asset_formats.h"
#include "tools/assetio/asset_file.h"

namespace retrace::greetingsgen {
namespace {

namespace format = greetings_format;

std::vector<uint8_t> committed(const std::string& name) {
    return assetio::read_bytes(std::string(GREETINGS_ASSETS) + "/" + name);
}

TEST(CommittedGreetingsAssets, HaveTheirFixedSizes) {
    EXPECT_EQ(committed("title.bin").size(), format::TITLE_SIZE);
    EXPECT_EQ(committed("title_palette.bin").size(), format::PALETTE_SIZE);
    EXPECT_EQ(committed("tall_picture.raw").size(), format::TALL_FILE_SIZE);
    EXPECT_EQ(committed("font8x8.bin").size(), format::FONT_SIZE);
    EXPECT_EQ(committed("scroll_text.bin").size(), format::SCROLL_TEXT_SIZE);
}

// The title fade lowers every component by one a pass until all are 0: 64 passes only when
// the brightest is exactly 63. Entry 0 also colours the border, which stays black.
TEST(CommittedGreetingsAssets, TitlePaletteReachesTheTopOfTheDacRangeWithABlackEntryZero) {
    const std::vector<uint8_t> palette = committed("title_palette.bin");
    EXPECT_EQ(*std::max_element(palette.begin(), palette.end()), format::MAX_DAC_VALUE);
    EXPECT_EQ(palette[0] | palette[1] | palette[2], 0);
}

TEST(CommittedGreetingsAssets, TallPictureHasTheMhwanhHeaderAndSixteenLevels) {
    const std::vector<uint8_t> file = committed("tall_picture.raw");
    ASSERT_EQ(file.size(), format::TALL_FILE_SIZE);
    const uint8_t header[14] = {'m', 'h', 'w', 'a', 'n', 'h', 0, 4, 0x01, 0x60, 0x02, 0x3C, 0, 16};
    EXPECT_TRUE(std::equal(header, header + 14, file.begin()));
    EXPECT_TRUE(
        std::all_of(file.begin() + 14, file.begin() + 32, [](uint8_t b) { return b == 0; }));
    for (size_t k = 0; k < 16; ++k) {
        for (size_t c = 0; c < 3; ++c) EXPECT_EQ(file[32 + k * 3 + c], 16 * k) << k;
    }
    const auto pixels = std::span(file).subspan(format::TALL_HEADER_SIZE);
    EXPECT_EQ(*std::max_element(pixels.begin(), pixels.end()), 15);
    EXPECT_EQ(*std::min_element(pixels.begin(), pixels.end()), 0);
}

TEST(CommittedGreetingsAssets, FontHasItsHeaderABlankSpaceAndEveryOtherCharacterDrawn) {
    const std::vector<uint8_t> font = committed("font8x8.bin");
    ASSERT_EQ(font.size(), format::FONT_SIZE);
    EXPECT_TRUE(std::equal(format::FONT_HEADER.begin(), format::FONT_HEADER.end(), font.begin()));
    const auto glyph = [&](int code) { return std::span(font).subspan(8 + code * 8, 8); };
    const auto blank = [](std::span<const uint8_t> g) {
        return std::all_of(g.begin(), g.end(), [](uint8_t b) { return b == 0; });
    };
    EXPECT_TRUE(blank(glyph(' ')));
    // Code 0 and 0xFF (a no-break space) are blank too; everything between is drawn.
    for (int code = 0x01; code <= 0xFE; ++code) {
        if (code != ' ') {
            EXPECT_FALSE(blank(glyph(code))) << code;
        }
    }
    EXPECT_TRUE(blank(std::span(font).last(8)));
}

TEST(CommittedGreetingsAssets, ScrollTextIsPrintableBehindLeadingSpacesUpToTheMarker) {
    const std::vector<uint8_t> text = committed("scroll_text.bin");
    ASSERT_EQ(text.size(), format::SCROLL_TEXT_SIZE);
    EXPECT_EQ(text.back(), format::SCROLL_TEXT_END_MARKER);
    const auto body = std::span(text).first(format::SCROLL_TEXT_LENGTH);
    EXPECT_TRUE(
        std::all_of(body.begin(), body.end(), [](uint8_t c) { return c >= 0x20 && c <= 0x7E; }));
    const auto first_letter =
        std::find_if(body.begin(), body.end(), [](uint8_t c) { return c != ' '; });
    EXPECT_EQ(first_letter - body.begin(), 21);
    const auto last_letter =
        std::find_if(body.rbegin(), body.rend(), [](uint8_t c) { return c != ' '; });
    const auto running = body.rend() - last_letter - 21;
    EXPECT_GT(running, 600);
    EXPECT_LT(running, 800);
}

}  // namespace
}  // namespace retrace::greetingsgen
