// PNGs read back with libpng: the pixels are the frame's, and the pHYs chunk gives the pixel
// shape of a 4:3 monitor for each size of frame that the VGA scans out.
#include "host/output/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <stdexcept>

#include "host/tests/test_files.h"

namespace retrace {
namespace {

struct DecodedPng {
    Frame frame;
    png_uint_32 density_x = 0, density_y = 0;
    int unit = -1;  // -1: no pHYs chunk
};

DecodedPng read_png(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw std::runtime_error("cannot open " + path);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    DecodedPng decoded;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        throw std::runtime_error("cannot decode " + path);
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(png_get_bit_depth(png, info), 8);
    Frame& frame = decoded.frame;
    frame.width = static_cast<int>(png_get_image_width(png, info));
    frame.height = static_cast<int>(png_get_image_height(png, info));
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < frame.height; ++y) {
        frame.rgb.insert(frame.rgb.end(), rows[y], rows[y] + frame.width * 3);
    }
    if (png_get_valid(png, info, PNG_INFO_pHYs)) {
        png_get_pHYs(png, info, &decoded.density_x, &decoded.density_y, &decoded.unit);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return decoded;
}

// Every pixel different from its neighbours, all byte values in each channel.
Frame patterned_frame(int width, int height) {
    Frame frame{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            frame.rgb.push_back(static_cast<uint8_t>(x));
            frame.rgb.push_back(static_cast<uint8_t>(y));
            frame.rgb.push_back(static_cast<uint8_t>(x * 7 + y * 13));
        }
    }
    return frame;
}

TEST(PngWriter, ReadsBackAsTheFrameWithTheMonitorsPixelShape) {
    struct Case {
        int width, height;
        png_uint_32 density_x, density_y;  // pixels per unit: the inverse of the pixel's size
    };
    const Case cases[] = {
        {320, 200, 6, 5},      // mode 0x13: pixels 5:6, taller than wide
        {360, 480, 9, 16},     // the tweaked 480-line mode: pixels 16:9, wider than tall
        {360, 578, 135, 289},  // the tweaked 578-line frame
        {720, 400, 27, 20},    // text mode
    };
    testing::ScratchDirectory dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Frame frame = patterned_frame(c.width, c.height);
        write_png(dir / "frame.png", frame);
        const DecodedPng decoded = read_png(dir / "frame.png");
        EXPECT_EQ(decoded.frame.width, c.width);
        EXPECT_EQ(decoded.frame.height, c.height);
        EXPECT_TRUE(decoded.frame.rgb == frame.rgb);
        EXPECT_EQ(decoded.unit, PNG_RESOLUTION_UNKNOWN);
        EXPECT_EQ(decoded.density_x, c.density_x);
        EXPECT_EQ(decoded.density_y, c.density_y);
    }
}

TEST(PngWriter, APictureOfSquarePixelsCarriesNoPixelShape) {
    testing::ScratchDirectory dir;
    const Frame frame = patterned_frame(48, 48);
    write_png(dir / "icon.png", frame, PixelShape::SQUARE);
    const DecodedPng decoded = read_png(dir / "icon.png");
    EXPECT_TRUE(decoded.frame.rgb == frame.rgb);
    EXPECT_EQ(decoded.unit, -1);  // no pHYs chunk: viewers take the pixels as square
}

}  // namespace
}  // namespace retrace
