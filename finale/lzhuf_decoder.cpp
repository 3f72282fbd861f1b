#include "finale/lzhuf_decoder.h"

#include <algorithm>

namespace retrace::lzhuf {

void LzhufDecoder::set_output(std::span<uint8_t> destination) {
    output_start_ = destination.data();
    output_pointer_ = output_start_;
    output_end_ = output_start_ + destination.size();
}

void LzhufDecoder::reset_decoder() {
    text_size_ = 0;
    getbuf_ = 0;
    getlen_ = 0;
    input_index_ = INPUT_BLOCK_SIZE;
}

uint8_t LzhufDecoder::take_input_byte() {
    input_file_->loading_flicker();
    if (input_index_ == INPUT_BLOCK_SIZE) {
        input_index_ = 0;
        // Cleared first, so that bytes past the end of the file read as 0.
        input_buffer_.fill(0);
        input_file_->read(input_buffer_.data(), INPUT_BLOCK_SIZE);
    }
    ++bytes_taken_;
    return input_buffer_[input_index_++];
}

void LzhufDecoder::fill_bits() {
    while (getlen_ <= 8) {
        getbuf_ = static_cast<uint16_t>(getbuf_ | (take_input_byte() << (8 - getlen_)));
        getlen_ = static_cast<uint8_t>(getlen_ + 8);
    }
}

uint16_t LzhufDecoder::get_bit() {
    fill_bits();
    const uint16_t bit = getbuf_ >> 15;
    getbuf_ = static_cast<uint16_t>(getbuf_ << 1);
    --getlen_;
    return bit;
}

uint8_t LzhufDecoder::get_byte() {
    fill_bits();
    const uint8_t byte = static_cast<uint8_t>(getbuf_ >> 8);
    getbuf_ = static_cast<uint16_t>(getbuf_ << 8);
    getlen_ = static_cast<uint8_t>(getlen_ - 8);
    return byte;
}

uint16_t LzhufDecoder::decode_char() {
    int node = tree_.son[R];
    while (node < T) node = tree_.son[node + get_bit()];
    const auto symbol = static_cast<uint16_t>(node - T);
    tree_.update_tree(symbol);
    return symbol;
}

uint16_t LzhufDecoder::decode_position() {
    uint16_t i = get_byte();
    const uint16_t upper = d_code[i];
    for (int bits = d_len[i] - 2; bits > 0; --bits) i = static_cast<uint16_t>(i * 2 + get_bit());
    return static_cast<uint16_t>(upper << 6 | (i & 63));
}

void LzhufDecoder::put_output_byte(uint8_t value) {
    *output_pointer_++ = value;
}

void LzhufDecoder::decode_stream() {
    std::array<uint8_t, 4> size{};
    input_file_->read(size.data(), size.size());
    text_size_ = size[0] | size[1] << 8 | size[2] << 16 | static_cast<uint32_t>(size[3]) << 24;
    if (text_size_ == 0) return;
    tree_.start_huff();
    std::fill_n(ring_buffer_.begin(), FIRST_RING_POSITION, WINDOW_FILL);
    ring_position_ = FIRST_RING_POSITION;
    // Besides text_size, decoding stops where the destination ends: a corrupt stream whose
    // last match runs past text_size, or a text_size larger than the destination, must not
    // write past it (the destination-bound tests in lzhuf_decoder_test).
    for (uint32_t count = 0; count < text_size_ && output_pointer_ != output_end_;) {
        const uint16_t symbol = decode_char();
        if (symbol < 256) {
            const auto value = static_cast<uint8_t>(symbol);
            put_output_byte(value);
            ring_buffer_[ring_position_] = value;
            ring_position_ = (ring_position_ + 1) & (N - 1);
            ++count;
        } else {
            const uint16_t start = (ring_position_ - decode_position() - 1) & (N - 1);
            const uint16_t length = match_length(symbol);
            for (uint16_t k = 0; k < length && output_pointer_ != output_end_; ++k) {
                const uint8_t value = ring_buffer_[(start + k) & (N - 1)];
                put_output_byte(value);
                ring_buffer_[ring_position_] = value;
                ring_position_ = (ring_position_ + 1) & (N - 1);
                ++count;
            }
        }
    }
}

}  // namespace retrace::lzhuf
