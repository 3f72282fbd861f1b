#include <gtest/gtest.h>

#include "greetings/greetings.h"
#include "platform/vga_ops.h"

namespace retrace::test {
namespace {

namespace fmt = greetings_format;

class TallPicture : public testing::Test {
  protected:
    Machine machine;
    Greetings greetings{machine, embedded_greetings_data()};
};

TEST_F(TallPicture, TweakedModeLoadsItsTableOverMode13hAndClearsThePlanes) {
    for (const CrtcTable table : {greetings.crtc_table_570, greetings.crtc_table_480}) {
        set_video_mode(machine, 0x13);
        machine.vram_fill(0, 0x5A, 64000);  // chained: spread over all four planes
        const uint8_t line_compare = machine.vga().crtc(0x18);
        greetings.set_tweaked_mode(table);

        EXPECT_EQ(machine.vga().sequencer(4), 0x06);
        EXPECT_EQ(machine.vga().sequencer(0), 0x03);
        EXPECT_EQ(machine.vga().misc_output(), 0xE7);
        for (size_t i = 0; i < table.size(); i += 2) {
            EXPECT_EQ(machine.vga().crtc(table[i]), table[i + 1]) << "register " << int(table[i]);
        }
        EXPECT_EQ(machine.vga().crtc(0x18), line_compare);
        for (int plane = 0; plane < 4; ++plane) {
            for (size_t offset = 0; offset < Vga::PLANE_SIZE; ++offset) {
                ASSERT_EQ(machine.vga().plane_byte(plane, static_cast<uint16_t>(offset)), 0);
            }
        }
    }
}

TEST_F(TallPicture, UploadStoresLevelsTimes16BesideAnUntouchedTextColumn) {
    const std::span<const uint8_t> pixels =
        embedded_greetings_data().tall_picture.subspan(fmt::TALL_HEADER_SIZE);
    for (const DisplaySettings& settings : {greetings.default_settings, greetings.key_2_settings}) {
        greetings.set_tweaked_mode(settings.crtc_table);
        greetings.upload_picture(settings.picture_offset, settings.start_address);

        const uint16_t first_line = settings.picture_offset / Greetings::LINE_BYTES;
        for (uint16_t line = 0; line < Vga::PLANE_SIZE / Greetings::LINE_BYTES; ++line) {
            const bool in_picture = line >= first_line && line < first_line + fmt::TALL_HEIGHT;
            for (uint16_t x = 0; x < 360; ++x) {
                const uint8_t expected =
                    in_picture && x < fmt::TALL_WIDTH
                        ? static_cast<uint8_t>(pixels[(line - first_line) * fmt::TALL_WIDTH + x] *
                                               16)
                        : 0;
                ASSERT_EQ(machine.vga().plane_byte(x % 4, line * Greetings::LINE_BYTES + x / 4),
                          expected)
                    << "line " << line << " pixel " << x;
            }
        }
        EXPECT_EQ(machine.vga().start_address(), settings.start_address);
        EXPECT_TRUE(std::equal(greetings.working_palette.begin(), greetings.working_palette.end(),
                               machine.vga().dac().begin()));
    }
}

}  // namespace
}  // namespace retrace::test
