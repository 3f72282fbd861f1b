// The decoder against streams worked out by hand from the initial tree and the position code,
// and its input, reset and destination rules.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "finale/lzhuf_decoder.h"
#include "finale/tests/lzhuf_test_streams.h"
#include "tools/lzhuf/lzhuf_encoder.h"

namespace retrace::lzhuf {
namespace {

using testing::bytes_of;
using testing::CountingInput;

struct HandStream {
    const char* what;
    std::vector<uint8_t> stream;
    std::string_view text;
    size_t bytes_taken;  // including the bit buffer's look-ahead past the stream
};

// In the initial tree the leaf of symbol s is node s, the parent of node n is 314 + n / 2 and
// the second child takes bit 1. "A" (65) is then 111001101; a 3-byte match (symbol 256) is
// 10001100, followed by its position 0: code 000 for the upper bits and six zero bits.
const HandStream HAND_STREAMS[] = {
    {"one literal", {1, 0, 0, 0, 0xE6, 0x80}, "A", 3},
    {"a match into the spaces before the text", {3, 0, 0, 0, 0x8C, 0x00, 0x00}, "   ", 4},
};

std::unique_ptr<LzhufDecoder> decoder_reading(LzhufInput& input, std::span<uint8_t> output) {
    auto decoder = std::make_unique<LzhufDecoder>();
    decoder->set_input(input);
    decoder->set_output(output);
    return decoder;
}

TEST(LzhufDecoder, DecodesHandWorkedStreamsAndFlickersOncePerByteTakenFromTheBlock) {
    for (const HandStream& hand : HAND_STREAMS) {
        SCOPED_TRACE(hand.what);
        CountingInput input(hand.stream);
        std::vector<uint8_t> output(hand.text.size());
        const auto decoder = decoder_reading(input, output);
        decoder->decode_stream();
        EXPECT_EQ(output, bytes_of(hand.text));
        // The size is read straight from the file: 4 bytes, then one 8192-byte block.
        EXPECT_EQ(input.bytes_requested, 4 + LzhufDecoder::INPUT_BLOCK_SIZE);
        EXPECT_EQ(input.flickers, hand.bytes_taken);
        EXPECT_EQ(decoder->bytes_taken(), hand.bytes_taken);
    }
}

TEST(LzhufEncoder, WritesTheHandWorkedStreams) {
    for (const HandStream& hand : HAND_STREAMS) {
        EXPECT_EQ(encode_lzhuf(bytes_of(hand.text)), hand.stream) << hand.what;
    }
}

TEST(LzhufDecoder, SizeZeroWritesNothingAndReadsNoCodedBits) {
    const std::vector<uint8_t> stream{0, 0, 0, 0, 0xFF, 0xFF, 0xFF};
    CountingInput input(stream);
    std::vector<uint8_t> output(8, 0x55);
    const auto decoder = decoder_reading(input, output);
    decoder->decode_stream();
    EXPECT_EQ(output, std::vector<uint8_t>(8, 0x55));
    EXPECT_EQ(input.bytes_requested, 4u);
    EXPECT_EQ(input.flickers, 0u);
    EXPECT_EQ(decoder->bytes_written(), 0u);
}

TEST(LzhufDecoder, SecondStreamAfterResetDecodesAsAlone) {
    const std::vector<uint8_t> first =
        bytes_of("the first stream fills the window with its own words");
    const std::vector<uint8_t> second =
        bytes_of("and the second one starts from spaces again      ");
    const std::vector<uint8_t> first_stream = encode_lzhuf(first);
    const std::vector<uint8_t> second_stream = encode_lzhuf(second);

    const auto decoder = std::make_unique<LzhufDecoder>();
    std::vector<uint8_t> output(first.size());
    MemoryInput first_input(first_stream);
    decoder->set_input(first_input);
    decoder->set_output(output);
    decoder->decode_stream();
    decoder->reset_decoder();
    EXPECT_EQ(output, first);

    output.assign(second.size(), 0);
    MemoryInput second_input(second_stream);
    decoder->set_input(second_input);
    decoder->set_output(output);
    decoder->decode_stream();
    EXPECT_EQ(output, second);
}

// A corrupt stream may end in a match that runs past its size, or declare more bytes than the
// destination holds: decoding stops at the destination's end either way. A destination larger
// than the stream keeps what it held past the stream's bytes, whole-chunk copies or not.
TEST(LzhufDecoder, NeverWritesPastTheDestinationOrTheStream) {
    // "x" and then one match of 59 bytes: the size field is cut down to 5.
    std::vector<uint8_t> long_match = encode_lzhuf(std::vector<uint8_t>(60, 'x'));
    long_match[0] = 5;
    const std::vector<uint8_t> runs = encode_lzhuf(std::vector<uint8_t>(100, 'y'));
    struct Case {
        const char* what;
        const std::vector<uint8_t>& stream;
        size_t destination;
        size_t written;
        uint8_t value;
    } cases[] = {{"a last match past the size", long_match, 5, 5, 'x'},
                 {"a size past the destination", runs, 40, 40, 'y'},
                 {"a destination past the size", runs, 140, 100, 'y'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> buffer(c.destination + 64, 0);
        MemoryInput input(c.stream);
        const auto decoder = decoder_reading(input, std::span(buffer).first(c.destination));
        decoder->decode_stream();
        EXPECT_EQ(decoder->bytes_written(), c.written);
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), c.value),
                  static_cast<std::ptrdiff_t>(c.written));
    }
}

}  // namespace
}  // namespace retrace::lzhuf
