#include "finale/lzhuf_decoder.h"

#include <algorithm>
#include <type_traits>

#include "finale/lzhuf_bit_reader.h"
#include "finale/lzhuf_stream_output.h"

namespace retrace::lzhuf {

void LzhufDecoder::set_output(std::span<uint8_t> destination) {
    output_start_ = destination.data();
    output_pointer = output_start_;
    output_end_ = output_start_ + destination.size();
}

void LzhufDecoder::reset_decoder() {
    text_size = 0;
    getbuf = 0;
    getlen = 0;
    input_index = INPUT_BLOCK_SIZE;
}

void LzhufDecoder::read_block() {
    input_buffer.fill(0);
    input_file->read(input_buffer.data(), INPUT_BLOCK_SIZE);
}

namespace {

// Bits looked at ahead, for a symbol and its match position that take their bytes
// afterwards: `used` of them.
struct PeekedBits {
    uint64_t looked;
    uint64_t walked = looked;  // shifted as the walk takes them
    uint32_t used = 0;
    uint32_t bit() {
        // The bit shifted out is the carry of doubling.
        return static_cast<uint32_t>(__builtin_add_overflow(walked, walked, &walked));
    }
};

// The first byte selects the upper 6 bits and says how many bits (d_len) carry them; the
// lower 6 follow. Read as one byte and then a bit at a time, the code takes the bytes that
// d_len + 6 reads of one bit would take.
uint16_t peeked_position(PeekedBits& peeked) {
    const uint64_t next = peeked.looked << peeked.used;
    const auto first = static_cast<uint32_t>(next >> 56);
    const uint32_t length = d_len[first] + 6u;
    peeked.used += length;
    return static_cast<uint16_t>(d_code[first] << 6 | (next >> (64 - length) & 63));
}

// Walks from the root to a leaf, a bit per level, noting each node passed below the root
// from `path` on; returns the leaf's son entry (its symbol + T) and moves `path` past the leaf.
template <typename Bits>
ptrdiff_t walk_to_leaf(const LzhufTree& tree, Bits& bits, int16_t*& path) {
    ptrdiff_t node = tree.son[R];
    for (;;) {
        node += bits.bit();
        *path++ = static_cast<int16_t>(node);
        const ptrdiff_t child = tree.son[node];
        if (child >= T) return child;
        node = child;
    }
}

}  // namespace

template <typename Bits>
[[gnu::always_inline]] inline uint16_t LzhufDecoder::decode_char(Bits& bits, Path& path) {
    int16_t* leaf_end = path.data() + 1;
    const ptrdiff_t leaf = walk_to_leaf(tree, bits, leaf_end);
    if constexpr (std::is_same_v<Bits, PeekedBits>) {
        bits.used = static_cast<uint32_t>(leaf_end - path.data() - 1);
    }
    const auto symbol = static_cast<uint16_t>(leaf - T);
    tree.update_tree_along(std::span(path.data(), leaf_end), symbol);
    return symbol;
}

uint16_t LzhufDecoder::decode_position(BitReader& bits) {
    uint32_t code = bits.byte();
    const uint32_t upper = d_code[code];
    for (uint32_t more = d_len[code] - 2u; more > 0; --more) code = code << 1 | bits.bit();
    return static_cast<uint16_t>(upper << 6 | (code & 63));
}

void LzhufDecoder::decode_stream() {
    std::array<uint8_t, 4> size{};
    input_file->read(size.data(), size.size());
    text_size = size[0] | size[1] << 8 | size[2] << 16 | static_cast<uint32_t>(size[3]) << 24;
    if (text_size == 0) return;
    tree.start_huff();
    std::fill_n(ring_buffer.begin(), FIRST_RING_POSITION, WINDOW_FILL);
    ring_position = FIRST_RING_POSITION;
    // Besides text_size, decoding stops where the destination ends: a corrupt stream whose
    // last match runs past text_size, or a text_size larger than the destination, must not
    // write past it (the destination-bound tests in lzhuf_decoder_test).
    BitReader bits(*this);
    StreamOutput output(*this);
    Path path;
    path[0] = R;
    while (!output.done()) {
        uint16_t symbol;
        uint16_t position = 0;
        // The 64 bits looked at hold any symbol and its position: the tree keeps its nodes in
        // frequency order with siblings side by side, so it is a Huffman tree, where a leaf at
        // depth d needs a root frequency of at least the Fibonacci number F(d + 2); the root
        // never passes 0x8000 (= 32768 < F(24)), so no code is longer than 21 bits, and a
        // position takes at most 14.
        if (bits.can_peek()) [[likely]] {
            PeekedBits peeked{bits.peek()};
            symbol = decode_char(peeked, path);
            if (symbol >= 256) position = peeked_position(peeked);
            bits.skip(peeked.used);
        } else {
            symbol = decode_char(bits, path);
            if (symbol >= 256) position = decode_position(bits);
        }
        ++symbols_;
        if (symbol < 256) {
            output.put(static_cast<uint8_t>(symbol));
        } else {
            const auto distance = static_cast<uint16_t>(position + 1);
            match_bytes_ += output.copy(distance, match_length(symbol));
        }
        bits.make_owed_flickers();
    }
}

}  // namespace retrace::lzhuf
