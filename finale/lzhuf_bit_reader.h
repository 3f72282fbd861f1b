// The coded bits of a stream, most significant first, taken as the decoding procedure takes
// them: a read that finds 8 bits or fewer in the 16-bit buffer first takes whole bytes from the
// input block until the buffer holds more, each byte taken calls loading_flicker, and an
// exhausted block is cleared and read afresh.
//
// A reader holds the decoder's buffer state while a stream decodes and gives it back when it
// goes: as a local it stays in registers. Away from the block's end, reads look at the next 64
// bits at once and work out the bytes the step-by-step reads would take; the flickers of those
// bytes are owed and made in one run after each symbol, before the next block is read and when
// the reader goes. The decoder charges no time of its own, so the flickers and reads happen in
// the same order, and with the time the input charges for each symbol's work between them, as
// if each byte flickered the moment it was taken.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "finale/lzhuf_decoder.h"

namespace retrace::lzhuf {

class LzhufDecoder::BitReader {
  public:
    explicit BitReader(LzhufDecoder& decoder)
        : decoder_(decoder),
          input_(*decoder.input_file),
          block_(decoder.input_buffer.data()),
          buffer_(uint64_t{decoder.getbuf} << 48),
          length_(decoder.getlen),
          index_(decoder.input_index),
          flickered_to_(decoder.input_index) {}

    BitReader(const BitReader&) = delete;
    BitReader& operator=(const BitReader&) = delete;

    ~BitReader() {
        make_owed_flickers();
        decoder_.getbuf = static_cast<uint16_t>(buffer_ >> 48);
        decoder_.getlen = static_cast<uint8_t>(length_);
        decoder_.input_index = index_;
    }

    // Whether peek() may look: the buffer's bits and the next 8 bytes of the block.
    bool can_peek() const { return index_ <= INPUT_BLOCK_SIZE - 8; }

    // The next 64 bits, nothing taken.
    uint64_t peek() const {
        uint64_t next_bytes;
        std::memcpy(&next_bytes, block_ + index_, sizeof next_bytes);
        if constexpr (std::endian::native == std::endian::little) {
            next_bytes = __builtin_bswap64(next_bytes);
        }
        return buffer_ | next_bytes >> length_;
    }

    // Moves past the first `count` bits (1 to 48) of `peeked`, what peek() gave, as `count`
    // reads of one bit would: the last of them must still find more than 8 bits.
    void skip_peeked(uint64_t peeked, uint32_t count) {
        const uint32_t bytes = (std::max(count + 8, length_) - length_ + 7) / 8;
        index_ = static_cast<uint16_t>(index_ + bytes);
        length_ = length_ + 8 * bytes - count;
        buffer_ = peeked << count & ~(~uint64_t{0} >> length_);
    }

    uint32_t bit() {
        if (length_ <= 8) fill();
        const auto bit = static_cast<uint32_t>(buffer_ >> 63);
        buffer_ <<= 1;
        --length_;
        return bit;
    }

    // 8 bits in one read: it takes bytes only if it finds 8 bits or fewer.
    uint32_t byte() {
        if (length_ <= 8) fill();
        const auto byte = static_cast<uint32_t>(buffer_ >> 56);
        buffer_ <<= 8;
        length_ -= 8;
        return byte;
    }

    // Flickers the bytes taken since the last flicker, in order.
    void make_owed_flickers() {
        for (; flickered_to_ < index_; ++flickered_to_) {
            input_.loading_flicker();
            ++decoder_.bytes_taken_;
        }
    }

  private:
    void fill() {
        do {
            buffer_ |= uint64_t{take_byte()} << (56 - length_);
            length_ += 8;
        } while (length_ <= 8);
    }

    uint8_t take_byte() {
        if (index_ == INPUT_BLOCK_SIZE) {
            // The first byte of the next block flickers before that block is read.
            make_owed_flickers();
            input_.loading_flicker();
            ++decoder_.bytes_taken_;
            decoder_.read_block();
            index_ = 0;
            flickered_to_ = 1;
        }
        return block_[index_++];
    }

    LzhufDecoder& decoder_;
    LzhufInput& input_;
    const uint8_t* const block_;
    // The 16 bits of getbuf in the top quarter; the bits below them stay 0.
    uint64_t buffer_;
    uint32_t length_;
    uint16_t index_;
    // The bytes of the block before this index have flickered.
    uint16_t flickered_to_;
};

}  // namespace retrace::lzhuf
