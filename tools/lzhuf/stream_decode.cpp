#include "tools/lzhuf/stream_decode.h"

#include <memory>
#include <string>

#include "finale/lzhuf_memory_input.h"

namespace retrace::lzhuf {
namespace {

constexpr size_t SIZE_FIELD = 4;

}  // namespace

std::vector<uint8_t> decode_lzhuf(std::span<const uint8_t> stream) {
    if (stream.size() < SIZE_FIELD) throw StreamError("truncated stream: no 4-byte size");
    const uint32_t text_size =
        stream[0] | stream[1] << 8 | stream[2] << 16 | static_cast<uint32_t>(stream[3]) << 24;
    if (text_size > MAX_TEXT_SIZE) {
        throw StreamError("corrupt stream: it declares " + std::to_string(text_size) +
                          " bytes, more than the " + std::to_string(MAX_TEXT_SIZE) + " accepted");
    }
    std::vector<uint8_t> text(text_size);
    MemoryInput input(stream);
    const auto decoder = std::make_unique<LzhufDecoder>();
    decoder->set_input(input);
    decoder->set_output(text);
    decoder->decode_stream();
    // Past its end a stream reads as zero bits; a symbol that needed them was cut off.
    const uint64_t bits_available = (stream.size() - SIZE_FIELD) * 8;
    if (decoder->bits_used() > bits_available) {
        throw StreamError("truncated stream: it ends " +
                          std::to_string((decoder->bits_used() - bits_available + 7) / 8) +
                          " byte(s) before its last symbol");
    }
    return text;
}

}  // namespace retrace::lzhuf
