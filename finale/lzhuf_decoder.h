// The LZHUF decoder: LZSS over a 4096-byte window, literals and match lengths in an adaptive
// Huffman code, the upper 6 bits of each match position in a fixed code. Coded bytes arrive in
// 8192-byte blocks from an LzhufInput; decoded bytes go to memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "finale/lzhuf_tree.h"

namespace retrace::lzhuf {

// Where the coded bytes come from: the program file on the virtual drive for finale, a host
// buffer for the lzhuf command.
class LzhufInput {
  public:
    virtual ~LzhufInput() = default;
    // Reads up to `count` bytes from the current position into `buffer`; at the end of the
    // input fewer, and the rest of `buffer` keeps what it held.
    virtual void read(uint8_t* buffer, uint16_t count) = 0;
    // Called once for every byte the decoder takes from its input block, in order with the
    // reads, once the symbol that took it is decoded (the bytes a symbol takes are called for
    // together): the decoder's work() then counts that symbol, so that a machine that charges
    // the decoding's time here charges it symbol by symbol.
    virtual void loading_flicker() {}
    // The calls for `count` bytes (at least 1) in a row: one call where an input has nothing
    // to show for them.
    virtual void loading_flickers(uint16_t count) {
        for (uint16_t k = 0; k < count; ++k) loading_flicker();
    }
    // Whether the calls above show anything: where not, the decoder makes none.
    virtual bool shows_loading() const { return true; }
};

// The decoding done so far, over all streams, in the units a machine charges for it.
struct DecodingWork {
    uint64_t symbols = 0;      // literals and match lengths
    uint64_t match_bytes = 0;  // bytes copied by matches
    uint64_t rebuilds = 0;     // of the tree
};

class LzhufDecoder {
  public:
    static constexpr uint16_t INPUT_BLOCK_SIZE = 8192;

    // The input file and the destination of the next stream (output_pointer).
    void set_input(LzhufInput& input) { input_file = &input; }
    void set_output(std::span<uint8_t> destination);

    // Decodes one stream: its 4-byte size, read straight from the input, then the coded bits.
    void decode_stream();
    // Forgets the current stream's size, bits and input block; the tree and window stay.
    void reset_decoder();

    // Bytes taken from input blocks since the start, the bit buffer's look-ahead included.
    uint64_t bytes_taken() const { return bytes_taken_; }
    // Bits the symbols of all streams so far have used.
    uint64_t bits_used() const { return bytes_taken_ * 8 - getlen; }
    DecodingWork work() const { return {symbols_, match_bytes_, tree.rebuilds}; }
    // Bytes written to the current destination.
    size_t bytes_written() const { return static_cast<size_t>(output_pointer - output_start_); }

    LzhufTree tree;  // freq, son, prnt
    std::array<uint8_t, N> ring_buffer{};
    uint16_t ring_position = 0;
    uint16_t getbuf = 0;
    uint8_t getlen = 0;
    std::array<uint8_t, INPUT_BLOCK_SIZE> input_buffer{};
    uint16_t input_index = INPUT_BLOCK_SIZE;
    uint32_t text_size = 0;
    uint8_t* output_pointer = nullptr;
    LzhufInput* input_file = nullptr;

  private:
    class BitReader;
    class StreamOutput;

    // Clears the input block, so that bytes past the end of the file read as 0, and reads the
    // next block into it.
    void read_block();
    // A walk's path: the root, then the nodes below it; no tree of N_CHAR leaves is deeper
    // than N_CHAR - 1.
    using Path = std::array<int16_t, N_CHAR>;
    // The next literal or match-length symbol, walked down the tree bit by bit from `bits`
    // (the reader, or bits looked at ahead) and noted in `path`, which starts with R; the
    // tree is then updated for it.
    template <typename Bits>
    uint16_t decode_char(Bits& bits, Path& path);
    // The distance back, less one, of the match that follows a match-length symbol.
    uint16_t decode_position(BitReader& bits);

    uint8_t* output_start_ = nullptr;
    uint8_t* output_end_ = nullptr;
    uint64_t bytes_taken_ = 0;
    uint64_t symbols_ = 0;
    uint64_t match_bytes_ = 0;
};

}  // namespace retrace::lzhuf
