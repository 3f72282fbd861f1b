#include <gtest/gtest.h>

#include <memory>

#include "zoomer/pcx_layout.h"
#include "zoomer/tests/pcx_fixtures.h"
#include "zoomer/zoomer.h"

namespace retrace::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The DAC after loading the first `length` bytes of `palette` over an all-black one.
std::array<uint8_t, 768> dac_after(const Bytes& palette, size_t length) {
    std::array<uint8_t, 768> dac{};
    for (size_t i = 0; i < length / 3 * 3; ++i) dac[i] = palette[i] >> 2;
    return dac;
}

struct Decoded {
    std::unique_ptr<Machine> machine = std::make_unique<Machine>();
    std::unique_ptr<Zoomer> zoomer;
};

// The file lives in a buffer of its exact size, so that a read past its end is caught.
Decoded decode(const Bytes& file) {
    Decoded d;
    d.zoomer = std::make_unique<Zoomer>(*d.machine, file);
    d.zoomer->decode_pcx();
    return d;
}

Bytes runs(size_t pixels, uint8_t value) {
    Bytes stream;
    append_runs(stream, pixels, value);
    return stream;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct StopCase {
    const char* name;
    Bytes stream;  // followed directly by the palette
    size_t at;     // where `expected` lies in picture_buffer
    Bytes expected;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeStops : public testing::TestWithParam<StopCase> {};

TEST_P(DecodeStops, AfterTheStepThatPassesTheEndAndReadsThePaletteFromTheNextByte) {
    const StopCase& c = GetParam();
    const Bytes palette = test_palette();
    const Decoded d = decode(pcx_file(c.stream, palette));
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(d.zoomer->picture_buffer[c.at + i], c.expected[i]) << "offset " << c.at + i;
    }
    EXPECT_EQ(d.machine->vga().dac(), dac_after(palette, 768));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeStops,
    testing::Values(
        StopCase{"MarkerAfterTheLastPixelBecomesByte64001",
                 runs(64000, 0x11) + Bytes{0x0C},
                 63999,
                 {0x11, 0x0C, 0x00}},
        StopCase{"MarkerValueIsNotTested", runs(64000, 0x11) + Bytes{0x5A}, 64000, {0x5A, 0x00}},
        StopCase{"RunCrossingTheEndIsTheLastStep", runs(63999, 0x11) + Bytes{0xFF, 0x22}, 63998,
                 Bytes{0x11} + Bytes(63, 0x22) + Bytes{0x00}},
        StopCase{"RunBeginningAtTheEndFillsTheBufferToItsLastByte",
                 runs(64000, 0x11) + Bytes{0xFF, 0x33}, 64000, Bytes(63, 0x33)},
        StopCase{"CountZeroWritesOneByte",
                 runs(63999, 0x11) + Bytes{0xC0, 0x44, 0x0C},
                 63999,
                 {0x44, 0x0C, 0x00}},
        StopCase{"BytesBelow0xC0StandForThemselves",
                 Bytes{0x05, 0xBF, 0xC3, 0x07, 0xC1, 0xC0} + runs(63994, 0x11) + Bytes{0x0C},
                 0,
                 {0x05, 0xBF, 0x07, 0x07, 0x07, 0xC0, 0x11}}),
    [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

struct MalformedCase {
    const char* name;
    Bytes file;
    size_t palette_bytes_loaded;  // of test_palette(), from the first entry on
    size_t pixels;                // the first bytes of picture_buffer, all `value`
    uint8_t value;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeMalformed : public testing::TestWithParam<MalformedCase> {};

// Whatever the file holds, decoding stays inside the file and inside picture_buffer: the end
// of the file ends decoding, and colours the file has no bytes for stay black.
TEST_P(DecodeMalformed, StopsAtTheEndOfTheFile) {
    const MalformedCase& c = GetParam();
    const Decoded d = decode(c.file);
    for (size_t i = 0; i < c.pixels; ++i) ASSERT_EQ(d.zoomer->picture_buffer[i], c.value) << i;
    EXPECT_EQ(d.zoomer->picture_buffer[c.pixels], 0);
    EXPECT_EQ(d.machine->vga().dac(), dac_after(test_palette(), c.palette_bytes_loaded));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeMalformed,
    testing::Values(
        MalformedCase{"Empty", {}, 0, 0, 0},
        MalformedCase{"ShorterThanTheHeader", Bytes(50, 0xC5), 0, 0, 0},
        MalformedCase{"HeaderOnly", pcx_file({}, {}), 0, 0, 0},
        MalformedCase{"EndsAfterACountByte", pcx_file(runs(100, 7) + Bytes{0xC5}, {}), 0, 100, 7},
        MalformedCase{"EndsInsideThePicture", pcx_file(runs(1000, 7), {}), 0, 1000, 7},
        // The last run takes the output to 64,001; the palette follows at once.
        MalformedCase{"PaletteCutShort", pcx_file(runs(64001, 7), test_palette(10)), 10, 64001, 7},
        // 1016 runs of 63 take the output to 64,008; the palette starts at the next byte.
        MalformedCase{"NothingButRuns", pcx_file(Bytes(2032, 0xFF), test_palette()), 768, 64008,
                      0xFF}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

TEST(DecodePcx, ReadsBackWhatTheGeneratorEncodes) {
    pcx::Picture picture;
    for (size_t i = 0; i < pcx::PIXELS; ++i) {
        const size_t x = i % pcx::WIDTH, y = i / pcx::WIDTH;
        // Long runs, lone bytes of 0xC0 and above, and runs cut at line ends.
        picture.pixels[i] = static_cast<uint8_t>(x < 100 ? y : (x * 7) ^ y);
    }
    const Bytes palette = test_palette();
    std::copy(palette.begin(), palette.end(), picture.palette.begin());

    const Decoded d = decode(pcx::encode(picture));
    EXPECT_TRUE(
        std::equal(picture.pixels.begin(), picture.pixels.end(), d.zoomer->picture_buffer.begin()));
    EXPECT_EQ(d.zoomer->picture_buffer[64000], pcx::PALETTE_MARKER);
    EXPECT_EQ(d.machine->vga().dac(), dac_after(palette, 768));
}

}  // namespace
}  // namespace retrace::test
