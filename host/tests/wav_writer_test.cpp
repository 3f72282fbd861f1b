#include "host/output/wav_writer.h"

#include <gtest/gtest.h>

#include "host/output/recorder.h"
#include "host/tests/test_files.h"

namespace retrace {
namespace {

using testing::le16;
using testing::le32;
using testing::read_bytes;

TEST(WavWriter, WritesEightBitMonoPcmWithTheRateGivenAtTheEnd) {
    testing::ScratchDirectory dir;
    const std::string path = dir / "a.wav";
    {
        WavWriter wav(path);
        wav.append(0x80);
        wav.append(std::vector<uint8_t>{0x00, 0xFF});
        wav.finish(8008);
    }
    const auto bytes = read_bytes(path);
    ASSERT_EQ(bytes.size(), 44u + 3 + 1);  // odd data is padded to an even length
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(bytes, 16), 16u);
    EXPECT_EQ(le16(bytes, 20), 1);  // PCM
    EXPECT_EQ(le16(bytes, 22), 1);  // mono
    EXPECT_EQ(le32(bytes, 24), 8008u);
    EXPECT_EQ(le32(bytes, 28), 8008u);
    EXPECT_EQ(le16(bytes, 32), 1);
    EXPECT_EQ(le16(bytes, 34), 8);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(le32(bytes, 40), 3u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 44, bytes.begin() + 47),
              (std::vector<uint8_t>{0x80, 0x00, 0xFF}));
}

TEST(WavWriter, StreamsMoreThanItsBuffer) {
    testing::ScratchDirectory dir;
    const std::string path = dir / "long.wav";
    constexpr size_t COUNT = 200'000;
    {
        WavWriter wav(path);
        for (size_t i = 0; i < COUNT; ++i) wav.append(static_cast<uint8_t>(i * 7));
        EXPECT_EQ(wav.samples(), COUNT);
        wav.finish(11025);
    }
    const auto bytes = read_bytes(path);
    ASSERT_EQ(bytes.size(), 44 + COUNT);
    EXPECT_EQ(le32(bytes, 40), COUNT);
    for (size_t i = 0; i < COUNT; i += 9973) EXPECT_EQ(bytes[44 + i], static_cast<uint8_t>(i * 7));
}

TEST(WavWriter, FailsOnAPathItCannotCreate) {
    EXPECT_THROW(WavWriter("/nonexistent-dir/a.wav"), std::runtime_error);
}

TEST(SampleRateOfTimer, IsThePitRateOverTheDivisorRounded) {
    EXPECT_EQ(sample_rate_of_timer(149), 8008u);  // 8007.9
    EXPECT_EQ(sample_rate_of_timer(1), 1'193'182u);
    EXPECT_EQ(sample_rate_of_timer(3), 397'727u);  // 397,727.3
    EXPECT_EQ(sample_rate_of_timer(0), 18u);       // 65,536: the BIOS rate, 18.2 Hz
}

}  // namespace
}  // namespace retrace
