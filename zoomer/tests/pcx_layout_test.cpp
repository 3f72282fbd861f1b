#include "zoomer/pcx_layout.h"

#include <gtest/gtest.h>

#include <functional>

namespace retrace::pcx {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes stream_of(const Bytes& file) {
    return {file.begin() + HEADER_SIZE, file.end() - 1 - PALETTE_SIZE};
}

Bytes with_stream(Bytes file, const Bytes& stream) {
    Bytes tail(file.end() - 1 - PALETTE_SIZE, file.end());
    file.resize(HEADER_SIZE);
    file.insert(file.end(), stream.begin(), stream.end());
    file.insert(file.end(), tail.begin(), tail.end());
    return file;
}

// 320 pixels: five runs of 63 and one of 5.
Bytes one_colour_line(uint8_t value) {
    Bytes line;
    for (int i = 0; i < 5; ++i) line.insert(line.end(), {0xFF, value});
    line.insert(line.end(), {0xC5, value});
    return line;
}

Bytes one_colour_stream(size_t lines) {
    Bytes stream;
    for (size_t i = 0; i < lines; ++i) {
        const Bytes line = one_colour_line(7);
        stream.insert(stream.end(), line.begin(), line.end());
    }
    return stream;
}

Picture gradient_picture() {
    Picture picture;
    for (size_t i = 0; i < PIXELS; ++i) picture.pixels[i] = static_cast<uint8_t>(i / WIDTH);
    for (size_t i = 0; i < PALETTE_SIZE; ++i) picture.palette[i] = static_cast<uint8_t>(i);
    return picture;
}

TEST(PcxEncode, WritesTheHeaderFieldsMarkerAndPalette) {
    const Bytes file = encode(gradient_picture());
    const Bytes header(file.begin(), file.begin() + 12);
    EXPECT_EQ(header, (Bytes{10, 5, 1, 8, 0, 0, 0, 0, 0x3F, 0x01, 0xC7, 0x00}));
    EXPECT_EQ(file[65], 1);                    // planes
    EXPECT_EQ(file[66] | file[67] << 8, 320);  // bytes per line
    EXPECT_EQ(file[68] | file[69] << 8, 1);    // colour palette
    EXPECT_EQ(file[file.size() - 769], 0x0C);
    for (size_t i = 0; i < PALETTE_SIZE; ++i) EXPECT_EQ(file[file.size() - 768 + i], i & 0xFF);
    EXPECT_EQ(layout_error(file), "");
}

struct LineCase {
    const char* name;
    std::function<uint8_t(size_t x)> pixel;
    Bytes encoded;  // of one line
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class PcxEncodeLine : public testing::TestWithParam<LineCase> {};

// Every line of the picture is the case's line; each is encoded on its own.
TEST_P(PcxEncodeLine, EncodesEachLineOnItsOwn) {
    const LineCase& c = GetParam();
    Picture picture;
    for (size_t i = 0; i < PIXELS; ++i) picture.pixels[i] = c.pixel(i % WIDTH);
    const Bytes stream = stream_of(encode(picture));
    ASSERT_EQ(stream.size(), c.encoded.size() * HEIGHT);
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(c.encoded.size())),
              c.encoded);
}

Bytes alternating_line() {
    Bytes line;
    for (size_t x = 0; x < WIDTH; ++x) line.push_back(x % 2 ? 2 : 1);
    return line;
}

Bytes high_bytes_line() {
    Bytes line;
    for (size_t x = 0; x < WIDTH; ++x) line.insert(line.end(), {0xC1, uint8_t(0xC0 + x % 2)});
    return line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PcxEncodeLine,
    testing::Values(
        LineCase{"OneColourInRunsOf63", [](size_t) { return uint8_t{7}; }, one_colour_line(7)},
        LineCase{"LoneBytesBelow0xC0StandAlone", [](size_t x) { return uint8_t(x % 2 ? 2 : 1); },
                 alternating_line()},
        LineCase{"LoneBytesFrom0xC0GetACount", [](size_t x) { return uint8_t(0xC0 + x % 2); },
                 high_bytes_line()},
        LineCase{"RunOfTwoThenOneThenLong",
                 [](size_t x) { return uint8_t(x < 2   ? 9
                                               : x < 3 ? 4
                                                       : 5); },
                 Bytes{0xC2, 9, 4, 0xFF, 5, 0xFF, 5, 0xFF, 5, 0xFF, 5, 0xFF, 5, 0xC2, 5}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

struct DefectCase {
    const char* name;
    std::function<Bytes(Bytes)> damage;
    const char* error;
};

void PrintTo(const DefectCase& c, std::ostream* os) {
    *os << c.name;
}

class PcxLayoutError : public testing::TestWithParam<DefectCase> {};

TEST_P(PcxLayoutError, SaysWhatIsWrong) {
    const DefectCase& c = GetParam();
    EXPECT_EQ(layout_error(c.damage(encode(gradient_picture()))), c.error);
}

Bytes set(Bytes file, size_t at, uint8_t value) {
    file[at] = value;
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Defects, PcxLayoutError,
    testing::Values(
        DefectCase{"TooShort", [](Bytes f) { return Bytes(f.begin(), f.begin() + 800); },
                   "too short: 800 bytes, less than a header and a palette"},
        DefectCase{"Manufacturer", [](Bytes f) { return set(f, 0, 11); },
                   "manufacturer byte is 11, not 10"},
        DefectCase{"Version", [](Bytes f) { return set(f, 1, 3); }, "version is 3, not 5"},
        DefectCase{"Encoding", [](Bytes f) { return set(f, 2, 0); }, "encoding is 0, not 1"},
        DefectCase{"Bits", [](Bytes f) { return set(f, 3, 4); }, "bits per pixel is 4, not 8"},
        DefectCase{"Planes", [](Bytes f) { return set(f, 65, 3); }, "plane count is 3, not 1"},
        DefectCase{"Window", [](Bytes f) { return set(set(f, 8, 0x7F), 9, 0x02); },
                   "window is 0,0 to 639,199, not 0,0 to 319,199"},
        DefectCase{"BytesPerLine", [](Bytes f) { return set(f, 66, 0x42); },
                   "bytes per line is 322, not 320"},
        DefectCase{"NoMarker", [](Bytes f) { return set(f, f.size() - 769, 0x0D); },
                   "no palette marker 0x0C 769 bytes from the end"},
        DefectCase{"StreamTooShort", [](Bytes f) { return with_stream(f, one_colour_stream(199)); },
                   "run-length data ends after 63680 of 64000 pixels"},
        DefectCase{"StreamTooLong",
                   [](Bytes f) { return with_stream(f, one_colour_stream(200) + Bytes{0x01}); },
                   "run-length data goes on after the last pixel (1 bytes)"},
        DefectCase{
            "StreamEndsInsideARun",
            [](Bytes f) {
                Bytes stream = one_colour_stream(199);
                stream.insert(stream.end(), {0xFF, 7, 0xFF, 7, 0xFF, 7, 0xFF, 7, 0xFF, 7, 0xC5});
                return with_stream(f, stream);
            },
            "run-length data ends inside a run"},
        DefectCase{"RunAcrossALineEnd",
                   [](Bytes f) {
                       Bytes stream{0xFF, 7, 0xFF, 7, 0xFF, 7, 0xFF, 7, 0xFF, 7, 0xC6, 7};
                       return with_stream(f, stream);
                   },
                   "a run crosses the end of line 0"}),
    [](const testing::TestParamInfo<DefectCase>& info) { return info.param.name; });

}  // namespace
}  // namespace retrace::pcx
