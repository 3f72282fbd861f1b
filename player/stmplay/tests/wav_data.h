// The parts of a WAV file written by the host's WAV writer that stmplay's tests check.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/tests/test_files.h"

namespace retrace::testing {

struct WavData {
    uint32_t sample_rate = 0;
    std::vector<uint8_t> samples;
};

// Reads the file and checks that its header describes 8-bit unsigned mono PCM.
inline WavData read_wav(const std::string& path) {
    const std::vector<uint8_t> bytes = read_bytes(path);
    constexpr size_t HEADER_SIZE = 44;
    if (bytes.size() < HEADER_SIZE) {
        ADD_FAILURE() << path << " holds " << bytes.size() << " bytes, no WAV header";
        return {};
    }
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le16(bytes, 20), 1u) << "PCM";
    EXPECT_EQ(le16(bytes, 22), 1u) << "channels";
    EXPECT_EQ(le32(bytes, 28), le32(bytes, 24)) << "bytes a second";
    EXPECT_EQ(le16(bytes, 32), 1u) << "bytes a sample";
    EXPECT_EQ(le16(bytes, 34), 8u) << "bits a sample";
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    const uint32_t size = le32(bytes, 40);
    EXPECT_EQ(bytes.size(), HEADER_SIZE + size + size % 2);
    if (bytes.size() < HEADER_SIZE + size) return {};
    return {le32(bytes, 24), {bytes.begin() + HEADER_SIZE, bytes.begin() + HEADER_SIZE + size}};
}

}  // namespace retrace::testing
