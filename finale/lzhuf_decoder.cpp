#include "finale/lzhuf_decoder.h"

#include <algorithm>
#include <cstring>

namespace retrace::lzhuf {

namespace {

// to[k] = to[k - period] for k from 0 to n - 1, as a byte-by-byte copy would leave it: the
// bytes repeat with the period, so each copy may take twice the length of the one before.
void repeat_pattern(uint8_t* to, size_t period, size_t n) {
    for (size_t done = 0, reach = period; done < n; reach *= 2) {
        const size_t chunk = std::min(reach, n - done);
        std::memcpy(to + done, to + done - reach, chunk);
        done += chunk;
    }
}

}  // namespace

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

uint8_t LzhufDecoder::take_input_byte() {
    input_file->loading_flicker();
    if (input_index == INPUT_BLOCK_SIZE) {
        input_index = 0;
        // Cleared first, so that bytes past the end of the file read as 0.
        input_buffer.fill(0);
        input_file->read(input_buffer.data(), INPUT_BLOCK_SIZE);
    }
    ++bytes_taken_;
    return input_buffer[input_index++];
}

void LzhufDecoder::fill_bits() {
    while (getlen <= 8) {
        getbuf = static_cast<uint16_t>(getbuf | (take_input_byte() << (8 - getlen)));
        getlen = static_cast<uint8_t>(getlen + 8);
    }
}

uint16_t LzhufDecoder::get_bit() {
    if (getlen <= 8) fill_bits();
    const uint16_t bit = getbuf >> 15;
    getbuf = static_cast<uint16_t>(getbuf << 1);
    --getlen;
    return bit;
}

uint8_t LzhufDecoder::get_byte() {
    if (getlen <= 8) fill_bits();
    const uint8_t byte = static_cast<uint8_t>(getbuf >> 8);
    getbuf = static_cast<uint16_t>(getbuf << 8);
    getlen = static_cast<uint8_t>(getlen - 8);
    return byte;
}

uint16_t LzhufDecoder::decode_char() {
    std::array<int16_t, N_CHAR> path;  // no tree of N_CHAR leaves is deeper
    size_t depth = 0;
    int node = tree.son[R];
    for (;;) {
        node += get_bit();
        path[depth++] = static_cast<int16_t>(node);
        if (tree.son[node] >= T) break;
        node = tree.son[node];
    }
    const auto symbol = static_cast<uint16_t>(tree.son[node] - T);
    tree.update_tree_along(std::span(path).first(depth), symbol);
    return symbol;
}

uint16_t LzhufDecoder::decode_position() {
    uint16_t i = get_byte();
    const uint16_t upper = d_code[i];
    for (int bits = d_len[i] - 2; bits > 0; --bits) i = static_cast<uint16_t>(i * 2 + get_bit());
    return static_cast<uint16_t>(upper << 6 | (i & 63));
}

void LzhufDecoder::put_output_byte(uint8_t value) {
    *output_pointer++ = value;
}

uint16_t LzhufDecoder::copy_match(uint16_t start, uint16_t length) {
    const auto room = static_cast<size_t>(output_end_ - output_pointer);
    const auto n = static_cast<uint16_t>(std::min<size_t>(length, room));
    if (start + n <= N && ring_position + n <= N) {
        // Neither end wraps: whole runs of bytes instead of one at a time, with the outcome of
        // the byte-by-byte copy (the round-trip tests cover runs, overlaps and 4096-byte
        // distances).
        uint8_t* to = ring_buffer.data() + ring_position;
        if (start < ring_position && ring_position - start < n) {
            repeat_pattern(to, ring_position - start, n);
        } else {
            std::memmove(to, ring_buffer.data() + start, n);
        }
        std::memcpy(output_pointer, to, n);
        output_pointer += n;
        ring_position = (ring_position + n) & (N - 1);
        return n;
    }
    for (uint16_t k = 0; k < n; ++k) {
        const uint8_t value = ring_buffer[(start + k) & (N - 1)];
        put_output_byte(value);
        ring_buffer[ring_position] = value;
        ring_position = (ring_position + 1) & (N - 1);
    }
    return n;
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
    for (uint32_t count = 0; count < text_size && output_pointer != output_end_;) {
        const uint16_t symbol = decode_char();
        if (symbol < 256) {
            const auto value = static_cast<uint8_t>(symbol);
            put_output_byte(value);
            ring_buffer[ring_position] = value;
            ring_position = (ring_position + 1) & (N - 1);
            ++count;
        } else {
            const uint16_t start = (ring_position - decode_position() - 1) & (N - 1);
            const uint16_t length = match_length(symbol);
            count += copy_match(start, length);
        }
    }
}

}  // namespace retrace::lzhuf
