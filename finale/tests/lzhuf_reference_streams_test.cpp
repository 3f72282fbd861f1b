// Streams written by the widely published 1988 LZHUF encoder, decoded and compared with the
// sizes and SHA-256 digests listed beside them. Our own encoder shares the decoder's tree, so
// only streams from another encoder pin the tree's update and rebuild rules; one of these
// rebuilds the tree 13 times.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "host/tests/test_files.h"
#include "tools/lzhuf/stream_decode.h"

namespace retrace::lzhuf {
namespace {

std::string sha256_hex(std::span<const uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr),
              1);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        std::array<char, 3> pair{};
        std::snprintf(pair.data(), pair.size(), "%02x", digest[i]);
        hex += pair.data();
    }
    return hex;
}

struct ReferenceStream {
    const char* file;
    size_t coded_bytes;
    size_t decoded_bytes;
    const char* sha256;
};

const ReferenceStream REFERENCE_STREAMS[] = {
    {"mixed150k.lzh", 35883, 150000,
     "161740004f8465a0124da5c587f1ec5c4f0bf254317bb5469fa2f5f54008b544"},
    {"skewed300k.lzh", 234923, 300000,
     "5f5b362b2145e935074e6528cb05554cc7d18584c9e9910a6b705692e55c9de1"},
    {"words220k.lzh", 73238, 220000,
     "3291e818df6bb3764ca5d14ce0c243a2f098651fbca1a12a869bd68558138628"},
};

TEST(LzhufReferenceStreams, DecodeToTheListedSizesAndDigests) {
    const std::filesystem::path folder = RETRACE_LZHUF_REFERENCE_DIR;
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no reference streams at " << folder
                     << " (set RETRACE_TESTDATA_DIR when configuring)";
    }
    for (const ReferenceStream& reference : REFERENCE_STREAMS) {
        SCOPED_TRACE(reference.file);
        const std::vector<uint8_t> stream =
            retrace::testing::read_bytes((folder / reference.file).string());
        ASSERT_EQ(stream.size(), reference.coded_bytes);
        // A decoder whose tree strays from the encoder's reads the bits out of step, and may
        // run out of them before the end.
        std::vector<uint8_t> text;
        try {
            text = decode_lzhuf(stream);
        } catch (const StreamError& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        EXPECT_EQ(text.size(), reference.decoded_bytes);
        EXPECT_EQ(sha256_hex(text), reference.sha256);
    }
}

}  // namespace
}  // namespace retrace::lzhuf
