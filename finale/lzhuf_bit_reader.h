// The coded bits of a stream, most significant first, taken as the decoding procedure takes
// them: a read that finds 8 bits or fewer in the 16-bit buffer first takes whole bytes from the
// input block until the buffer holds more, each byte taken calls loading_flicker, and an
// exhausted block is cleared and read afresh.
//
// A reader holds the decoder's buffer state while a stream decodes and gives it back when it
// goes: as a local it stays in registers. Its state is where the next bit lies in the block
// and how many bytes have been taken; the buffer holds the taken bytes' bits from there on, so
// away from the block's end a read looks at the next 64 bits straight in the block and works
// out the bytes the step-by-step reads would take from how far it has got. The buffer itself
// is kept only near the block's end, where its bits may come from the block before, and the
// count of bytes taken is then worked out from where the next bit lies. The flickers of the
// bytes taken are owed and made in one run after each symbol (for an input that shows them),
// before the next block is read and when the reader goes. The decoder charges no time of its own,
// so the flickers and reads happen in the same order, and with the time the input charges for each
// symbol's work between them, as if each byte flickered the moment it was taken.
#pragma once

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
          position_(decoder.input_index * 8 - decoder.getlen),
          index_(decoder.input_index),
          flickered_to_(decoder.input_index),
          shows_loading_(input_.shows_loading()) {}

    BitReader(const BitReader&) = delete;
    BitReader& operator=(const BitReader&) = delete;

    ~BitReader() {
        settle_taken();
        decoder_.getbuf = static_cast<uint16_t>(buffered_bits() >> 48);
        decoder_.getlen = static_cast<uint8_t>(length());
        decoder_.input_index = taken();
    }

    // Whether peek() may look: the buffer's bits all in this block, and the next 8 bytes.
    bool can_peek() const {
        // One compare for both: a position below 0 wraps to above the limit. The buffer holds
        // at most 16 bits, so index_ is then at most INPUT_BLOCK_SIZE - 8.
        return static_cast<uint32_t>(position_) <= (INPUT_BLOCK_SIZE - 8) * 8 - 16;
    }

    // The next 64 bits, nothing taken.
    uint64_t peek() const {
        uint64_t next_bytes;
        std::memcpy(&next_bytes, block_ + (position_ >> 3), sizeof next_bytes);
        if constexpr (std::endian::native == std::endian::little) {
            next_bytes = __builtin_bswap64(next_bytes);
        }
        return next_bytes << (position_ & 7);
    }

    // Moves past `count` peeked bits (1 to 48) as `count` reads of one bit would: the last of
    // them found more than 8 bits, so at least 8 are left, and no read took more bytes than
    // it needed, so fewer than 16.
    void skip(uint32_t count) {
        position_ += static_cast<int32_t>(count);
        buffer_is_kept_ = false;
    }

    uint32_t bit() {
        keep_buffer();
        if (length() <= 8) fill();
        const auto bit = static_cast<uint32_t>(buffer_ >> 63);
        buffer_ <<= 1;
        ++position_;
        return bit;
    }

    // 8 bits in one read: it takes bytes only if it finds 8 bits or fewer.
    uint32_t byte() {
        keep_buffer();
        if (length() <= 8) fill();
        const auto byte = static_cast<uint32_t>(buffer_ >> 56);
        buffer_ <<= 8;
        position_ += 8;
        return byte;
    }

    // Flickers the bytes taken since the last flicker, in order; an input that shows no
    // loading has them counted only when the block ends or the reader goes.
    void make_owed_flickers() {
        if (shows_loading_) settle_taken();
    }

  private:
    // Counts the bytes taken since the last flicker, and flickers them.
    void settle_taken() {
        const uint16_t index = taken();
        if (flickered_to_ == index) return;
        const auto owed = static_cast<uint16_t>(index - flickered_to_);
        decoder_.bytes_taken_ += owed;
        flickered_to_ = index;
        if (shows_loading_) input_.loading_flickers(owed);
    }

    // Bytes of the block taken. After a skip, reads of one bit would have left fewer than 16
    // bits in the buffer.
    uint16_t taken() const {
        return buffer_is_kept_ ? index_ : static_cast<uint16_t>((position_ + 15) >> 3);
    }

    // Bits in the buffer: those of the bytes taken from the next bit on.
    uint32_t length() const { return static_cast<uint32_t>(taken() * 8 - position_); }

    // The buffer's bits, the bits below them 0.
    uint64_t buffered_bits() const {
        if (buffer_is_kept_) return buffer_;
        uint64_t bits = 0;
        for (int32_t byte = position_ >> 3; byte < taken(); ++byte) {
            bits |= uint64_t{block_[byte]} << (56 - 8 * (byte - (position_ >> 3)));
        }
        return bits << (position_ & 7);
    }

    void keep_buffer() {
        if (buffer_is_kept_) return;
        buffer_ = buffered_bits();
        index_ = taken();
        buffer_is_kept_ = true;
    }

    void fill() {
        do {
            const uint32_t length_before = length();
            buffer_ |= uint64_t{take_byte()} << (56 - length_before);
        } while (length() <= 8);
    }

    uint8_t take_byte() {
        if (index_ == INPUT_BLOCK_SIZE) {
            // The first byte of the next block flickers before that block is read.
            settle_taken();
            if (shows_loading_) input_.loading_flicker();
            ++decoder_.bytes_taken_;
            decoder_.read_block();
            // The buffer's bits stay where they are, before the new block.
            position_ -= INPUT_BLOCK_SIZE * 8;
            index_ = 0;
            flickered_to_ = 1;
        }
        return block_[index_++];
    }

    LzhufDecoder& decoder_;
    LzhufInput& input_;
    const uint8_t* const block_;
    // Near the block's end: the buffer's bits in the top, the bits below them 0.
    uint64_t buffer_;
    // Where in the block the next bit lies, in bits; below 0 while the buffer still holds bits
    // of the block before.
    int32_t position_;
    // Bytes of the block taken, while the buffer is kept; after a skip, taken() works them out.
    uint16_t index_;
    // The bytes of the block before this index have flickered.
    uint16_t flickered_to_;
    const bool shows_loading_;
    // Whether buffer_ holds the buffer's bits; after a skip they are only in the block.
    bool buffer_is_kept_ = true;
};

}  // namespace retrace::lzhuf
