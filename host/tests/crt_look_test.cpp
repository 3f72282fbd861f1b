// The CRT look: the mode's own scan lines with dark gaps between them, and the mask's stripes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/look/crt_look.h"

namespace retrace {
namespace {

Frame flat_frame(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    Frame frame{width, height, {}};
    for (int i = 0; i < width * height; ++i) frame.rgb.insert(frame.rgb.end(), {r, g, b});
    return frame;
}

TEST(CrtLook, DrawsTheScanLinesAVgaMonitorDraws) {
    struct Case {
        int height, scan_lines;
    };
    for (const Case& c : {Case{200, 400}, Case{100, 400}, Case{350, 350}, Case{400, 400},
                          Case{480, 480}, Case{578, 578}}) {
        EXPECT_EQ(monitor_scan_lines(c.height), c.scan_lines) << c.height << " lines";
    }
}

// Down one column of a flat field, the light rises and falls once per scan line, white or grey.
TEST(CrtLook, ShowsEachScanLineAsABrightBandWithDarkGapsBetween) {
    for (const int height : {200, 480}) {
        for (const uint8_t level : {255, 128}) {
            const Frame field = flat_frame(320, height, level, level, level);
            CrtLook crt;
            std::vector<uint8_t> out;
            constexpr int WIDTH = 1280, HEIGHT = 1920;
            crt.render(field, WIDTH, HEIGHT, out);
            std::vector<int> column;
            for (int y = 0; y < HEIGHT; ++y) {
                column.push_back(out[(static_cast<size_t>(y) * WIDTH + 1) * 3 + 1]);
            }
            const int brightest = *std::max_element(column.begin(), column.end());
            int bands = 0;
            bool bright = false;
            for (const int light : column) {
                // A band is light above 90 % of the brightest; a gap, light below 75 %.
                if (!bright && light * 10 > brightest * 9) ++bands;
                bright = light * 10 > brightest * 9  ? true
                         : light * 4 < brightest * 3 ? false
                                                     : bright;
            }
            EXPECT_EQ(bands, monitor_scan_lines(height)) << height << " lines at " << int{level};
            EXPECT_GE(brightest, level - 2) << "the line's centre keeps the colour";
        }
    }
}

TEST(CrtLook, LetsEachColumnsOwnColourThroughTheMask) {
    const Frame white = flat_frame(320, 200, 255, 255, 255);
    CrtLook crt;
    std::vector<uint8_t> out;
    crt.render(white, 1280, 960, out);
    const size_t centre_row = 1;  // the first line's centre: the beam at its brightest
    for (int x = 0; x < 6; ++x) {
        const uint8_t* pixel = &out[(centre_row * 1280 + x) * 3];
        for (int c = 0; c < 3; ++c) {
            if (c == x % 3) {
                EXPECT_EQ(pixel[c], 255) << "column " << x;
            } else {
                EXPECT_LT(pixel[c], 200) << "column " << x;
            }
        }
    }
}

}  // namespace
}  // namespace retrace
