#include "tools/endgen/end_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace retrace::endgen {
namespace {

std::vector<uint8_t> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ClosingPictureTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { picture = new ClosingPicture(closing_picture()); }
    static void TearDownTestSuite() { delete picture; }
    static ClosingPicture* picture;
};
ClosingPicture* ClosingPictureTest::picture = nullptr;

TEST_F(ClosingPictureTest, HasTheLayoutFinaleShows) {
    ASSERT_EQ(picture->pixels.size(), finale_format::PICTURE_SIZE);
    // Paper above the drawing, where the driver covers the rows with paper anyway.
    const auto top =
        picture->pixels.begin() + finale_format::PAPER_TOP_ROWS * finale_format::PICTURE_WIDTH;
    EXPECT_TRUE(std::all_of(picture->pixels.begin(), top,
                            [](uint8_t c) { return c == finale_format::PAPER_COLOUR; }));
    EXPECT_TRUE(std::all_of(picture->palette.begin(), picture->palette.end(),
                            [](uint8_t v) { return v <= 63; }));
    // The paper keeps its entry to itself: no drawn pixel shares its colour.
    const auto paper = picture->palette.begin() + finale_format::PAPER_COLOUR * 3;
    for (size_t entry = 0; entry < 256; ++entry) {
        if (entry == finale_format::PAPER_COLOUR) continue;
        EXPECT_FALSE(std::equal(paper, paper + 3, picture->palette.begin() + entry * 3))
            << "entry " << entry;
    }
}

TEST_F(ClosingPictureTest, GeneratorReproducesTheCommittedAssetsByteForByte) {
    EXPECT_TRUE(picture->pixels == read_file(PICTURE_ASSET) &&
                std::ranges::equal(picture->palette, read_file(PALETTE_ASSET)))
        << "assets/finale/theend.bin or theend_palette.bin differs from what endgen makes: "
           "rebuild the closing_picture_asset target and commit the files";
}

}  // namespace
}  // namespace retrace::endgen
