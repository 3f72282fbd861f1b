#include "host/listener/dac_wav_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/output/wav_writer.h"
#include "host/tests/test_files.h"

namespace retrace {
namespace {

TEST(DacWavReader, ReadsBackWhatTheWavWriterWrote) {
    testing::ScratchDirectory dir;
    {
        WavWriter wav(dir / "a.wav");
        wav.append(std::vector<uint8_t>{0x80, 0x00, 0xFF});
        wav.finish(8008);
    }
    const DacRecording recording = read_dac_wav(dir / "a.wav");
    EXPECT_EQ(recording.sample_rate, 8008u);
    EXPECT_EQ(recording.bytes, (std::vector<uint8_t>{0x80, 0x00, 0xFF}));  // not the pad byte
}

TEST(DacWavReader, RefusesWhatIsNotAnEightBitMonoWavInOneLine) {
    testing::ScratchDirectory dir;
    const std::string format_8bit =
        std::string("fmt \x10\0\0\0\x01\0\x01\0\x48\x1F\0\0\x48\x1F\0\0\x01\0\x08\0", 24);
    const std::string riff = std::string("RIFF\0\0\0\0WAVE", 12);
    struct Case {
        std::string content;
        const char* message_part;
    };
    const Case cases[] = {
        {"", "no RIFF WAVE header"},
        {"RIFF", "no RIFF WAVE header"},
        {riff, "no data chunk"},
        {riff + format_8bit.substr(0, 20), "format chunk is cut short"},
        {riff + std::string("fmt \x10\0\0\0\x01\0\x02\0", 12) + format_8bit.substr(12),
         "another sample format"},
        {riff + std::string("data\x02\0\0\0\x80\x80", 10), "no format chunk before the data"},
        {riff + format_8bit + std::string("LIST\xFF\xFF\xFF\x7F", 8), "no data chunk"},
    };
    for (const Case& c : cases) {
        testing::write_text(dir / "bad.wav", c.content);
        try {
            read_dac_wav(dir / "bad.wav");
            ADD_FAILURE() << "accepted: " << c.message_part;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
                << error.what();
            EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
        }
    }
    EXPECT_THROW(read_dac_wav(dir / "missing.wav"), std::runtime_error);
}

}  // namespace
}  // namespace retrace
