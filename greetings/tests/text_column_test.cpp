#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "greetings/greetings.h"

namespace retrace::test {
namespace {

namespace fmt = greetings_format;

constexpr size_t ROWS = Greetings::STRIP_ROWS;
constexpr size_t LAST_ROW = ROWS - 1;

// A font whose 'A' is a diagonal (row r has bit 7 - r), 'B' a full top row, and whose glyph
// 0x81, from the upper half, has only the leftmost pixel of row 7.
std::vector<uint8_t> fixture_font() {
    std::vector<uint8_t> font(fmt::FONT_SIZE, 0);
    const auto glyph = [&](uint8_t code) { return font.begin() + 8 + 8 * code; };
    for (int r = 0; r < 8; ++r) glyph('A')[r] = static_cast<uint8_t>(0x80 >> r);
    glyph('B')[0] = 0xFF;
    glyph(0x81)[7] = 0x80;
    return font;
}

class TextColumn : public testing::Test {
  protected:
    void use_text(const std::string& text) {
        text_.assign(text.begin(), text.end());
        text_.push_back(fmt::SCROLL_TEXT_END_MARKER);
        data_.scroll_text = text_;
        greetings_ = std::make_unique<Greetings>(machine_, data_);
    }
    // What the frame loop does to the column in each frame, minus the drawing.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            greetings_->shift_text_column();
            greetings_->add_text_column();
        }
    }
    uint8_t at(size_t strip, size_t row) const {
        return greetings_->column_buffer[strip * ROWS + row];
    }
    // Strip p, rows `first_row` onwards, hold the 8 glyph columns of `glyph` turned clockwise.
    void expect_character(const std::vector<uint8_t>& glyph, size_t first_row) {
        for (size_t p = 0; p < 8; ++p) {
            for (size_t c = 0; c < 8; ++c) {
                const bool set = glyph[7 - p] & (0x80 >> c);
                EXPECT_EQ(at(p, first_row + c), set ? 5 + p : 0)
                    << "strip " << p << " column " << c;
            }
        }
    }
    std::vector<uint8_t> glyph_of(uint8_t code) const {
        return {font_.begin() + 8 + 8 * code, font_.begin() + 16 + 8 * code};
    }

    Machine machine_;
    const std::vector<uint8_t> font_ = fixture_font();
    std::vector<uint8_t> text_;
    GreetingsData data_ = [this] {
        GreetingsData data = embedded_greetings_data();
        data.font8x8 = font_;
        return data;
    }();
    std::unique_ptr<Greetings> greetings_;
};

TEST_F(TextColumn, FirstFrameSetsOnlyByte199OfEachStripFromGlyphColumn0) {
    use_text("AB");
    frames(1);
    for (size_t p = 0; p < 8; ++p) {
        for (size_t j = 0; j < ROWS; ++j) {
            // Column 0 of the diagonal 'A' is its row 0, which strip 7 shows.
            EXPECT_EQ(at(p, j), j == LAST_ROW && p == 7 ? 12 : 0) << p << " " << j;
        }
    }
    EXPECT_EQ(greetings_->glyph_mask, 0x40);
    EXPECT_EQ(greetings_->glyph_column, 1);
}

TEST_F(TextColumn, EndMarkerWrapsToTheFirstCharacterWithoutAFrameOfItsOwn) {
    use_text("AB");
    frames(16);
    EXPECT_EQ(greetings_->text_position, 2);  // on the end marker
    frames(9);
    EXPECT_EQ(greetings_->text_position, 1);
    EXPECT_EQ(greetings_->glyph_column, 1);
    // Oldest at the top: 'A', 'B', 'A' again, then column 0 of 'B' (only its top row is set).
    expect_character(glyph_of('A'), LAST_ROW - 24);
    expect_character(glyph_of('B'), LAST_ROW - 16);
    expect_character(glyph_of('A'), LAST_ROW - 8);
    for (size_t p = 0; p < 8; ++p) EXPECT_EQ(at(p, LAST_ROW), p == 7 ? 12 : 0);
}

TEST_F(TextColumn, UpperHalfCodesUseTheirGlyphs) {
    use_text("\x81");
    frames(8);
    expect_character(glyph_of(0x81), LAST_ROW - 7);
    EXPECT_EQ(at(0, LAST_ROW - 7), 5);
}

// The column is drawn strip by strip, each row on two lines, relative to the start line, with
// two cleared lines above and below.
TEST_F(TextColumn, DrawWritesBytes88And89Of404LinesBelowTheStartLine) {
    use_text("A");
    greetings_->set_tweaked_mode(greetings_->crtc_table_570);
    for (size_t i = 0; i < greetings_->column_buffer.size(); ++i) {
        greetings_->column_buffer[i] = static_cast<uint8_t>(i % 251 + 1);
    }
    for (uint8_t row : {0, 63, 127}) {
        const auto offset = [row](int line, int byte) {
            return static_cast<uint16_t>((row + line) * Greetings::LINE_BYTES + 88 + byte);
        };
        // Something left from another frame in the lines to be cleared.
        machine_.out16(0x3C4, 0x0F02);
        for (int line : {166, 167, 568, 569}) {
            for (int byte : {0, 1}) machine_.vram_write8(offset(line, byte), 0xAA);
        }
        greetings_->display_settings.sway_row = row;
        greetings_->draw_text_column();
        for (int plane = 0; plane < 4; ++plane) {
            for (int byte : {0, 1}) {
                for (int line : {166, 167, 568, 569}) {
                    ASSERT_EQ(machine_.vga().plane_byte(plane, offset(line, byte)), 0);
                }
                const size_t p = static_cast<size_t>(byte * 4 + plane);
                for (size_t j = 0; j < ROWS; ++j) {
                    for (int half : {0, 1}) {
                        const int line = 168 + 2 * static_cast<int>(j) + half;
                        ASSERT_EQ(machine_.vga().plane_byte(plane, offset(line, byte)), at(p, j))
                            << "row " << int(row) << " strip " << p << " text row " << j;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace retrace::test
