// Encoder and decoder together: every text comes back byte for byte, and the greedy parse
// compresses as a longest-match coder should.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "finale/tests/lzhuf_test_streams.h"
#include "host/tests/test_files.h"
#include "tools/lzhuf/lzhuf_encoder.h"
#include "tools/lzhuf/stream_decode.h"

namespace retrace::lzhuf {
namespace {

using testing::bytes_of;

std::vector<uint8_t> random_bytes(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random() >> 24);
    return bytes;
}

std::vector<uint8_t> repeated_text(size_t count) {
    const std::string line = "When the picture rolls up, the reflection follows it down. ";
    std::vector<uint8_t> text;
    for (size_t i = 0; text.size() < count; ++i) {
        const std::string numbered = line + std::to_string(i * 7919 % 1000) + "\n";
        text.insert(text.end(), numbered.begin(), numbered.end());
    }
    text.resize(count);
    return text;
}

struct Text {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t most_stream_bytes;  // what a longest-match coder needs at most
};

std::vector<Text> texts() {
    std::vector<uint8_t> runs;
    for (int value = 0; value < 256; value += 5)
        runs.insert(runs.end(), 300 + value, static_cast<uint8_t>(value));
    return {
        {"empty", {}, 4},
        {"one byte", {0x7F}, 6},
        {"runs", runs, 4 + 1100},
        {"text", repeated_text(5000), 4 + 1500},
        {"random bytes", random_bytes(3000, 1), 4 + 3000 * 9 / 8 + 40},
        {"spaces from the start, taken from the window", bytes_of(std::string(40, ' ') + "x"),
         4 + 4},
        // 110000 symbols: the root reaches 0x8000 first near symbol 32500, then about every 16000.
        {"long enough for the tree to be rebuilt", random_bytes(110000, 2), 4 + 110000 * 9 / 8},
        // Matches closer than a 16-byte chunk repeat their bytes, one byte apart up to 8 bytes
        // apart and past; the last pattern ends the stream.
        {"patterns repeating every 1 to 17 bytes",
         [] {
             std::vector<uint8_t> patterns;
             for (size_t period = 1; period <= 17; ++period) {
                 for (size_t k = 0; k < 70; ++k)
                     patterns.push_back(static_cast<uint8_t>('a' + period + k % period));
             }
             return patterns;
         }(),
         4 + 153 * 9 / 8 + 17 * 6},
        {"matches reaching 4096 bytes back",
         [] {
             std::vector<uint8_t> block = random_bytes(4096, 3);
             block.insert(block.end(), block.begin(), block.end());
             return block;
         }(),
         4 + 4096 * 9 / 8 + 4096 / 60 * 3 + 16},
    };
}

TEST(LzhufRoundTrip, EveryTextComesBackExactlyWithEitherParse) {
    for (const Text& text : texts()) {
        SCOPED_TRACE(text.what);
        const std::vector<uint8_t> greedy = encode_lzhuf(text.bytes, Parse::GREEDY);
        EXPECT_LE(greedy.size(), text.most_stream_bytes);
        EXPECT_EQ(decode_lzhuf(greedy), text.bytes);
        EXPECT_EQ(decode_lzhuf(encode_lzhuf(text.bytes, Parse::LAZY)), text.bytes);
    }
}

TEST(LzhufRoundTrip, TheArchiveMembersComeBackExactly) {
    for (const char* asset :
         {"player_tables.bin", "finale/theend.bin", "finale.stm", "finale/theend_palette.bin"}) {
        SCOPED_TRACE(asset);
        const std::vector<uint8_t> bytes =
            retrace::testing::read_bytes(std::string(RETRACE_ASSETS_DIR) + "/" + asset);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(decode_lzhuf(encode_lzhuf(bytes)), bytes);
    }
}

TEST(LzhufStreamDecode, RefusesStreamsItCannotDecodeWhole) {
    std::vector<uint8_t> cut = encode_lzhuf(repeated_text(2000));
    cut.resize(cut.size() / 2);
    std::vector<uint8_t> oversized{0xFF, 0xFF, 0xFF, 0x7F, 0};
    const struct {
        const char* what;
        std::vector<uint8_t> stream;
        const char* message;
    } cases[] = {{"no size", {1, 0}, "no 4-byte size"},
                 {"cut in half", cut, "before its last symbol"},
                 {"a size past the limit", oversized, "more than"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            decode_lzhuf(c.stream);
            ADD_FAILURE() << "decoded";
        } catch (const StreamError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace retrace::lzhuf
