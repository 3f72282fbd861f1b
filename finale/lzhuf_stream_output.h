// The decoded bytes of one stream, written once, straight to the destination, which serves as
// the window: a match copies from the bytes decoded before it, and only a match that reaches
// back past the stream's start reads the window as the stream found it. When the output goes,
// the window takes the stream's last 4096 bytes and its position moves on by the stream's
// length, as if every byte had passed through it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "finale/lzhuf_decoder.h"

namespace retrace::lzhuf {

class LzhufDecoder::StreamOutput {
  public:
    explicit StreamOutput(LzhufDecoder& decoder)
        : decoder_(decoder),
          start_(decoder.output_pointer),
          next_(decoder.output_pointer),
          end_(decoder.output_end_),
          text_end_(start_ + std::min<size_t>(decoder.text_size, end_ - start_)),
          chunked_end_(static_cast<size_t>(text_end_ - start_) >= F + CHUNK
                           ? text_end_ - (F + CHUNK)
                           : start_) {}

    StreamOutput(const StreamOutput&) = delete;
    StreamOutput& operator=(const StreamOutput&) = delete;

    ~StreamOutput() {
        const auto written = static_cast<size_t>(next_ - start_);
        const size_t kept = std::min<size_t>(written, N);
        for (size_t k = written - kept; k < written; ++k) {
            decoder_.ring_buffer[(decoder_.ring_position + k) & (N - 1)] = start_[k];
        }
        decoder_.ring_position =
            static_cast<uint16_t>((decoder_.ring_position + written) & (N - 1));
        decoder_.output_pointer = next_;
    }

    // Whether the stream's text_size bytes are written, or as many as the destination holds.
    bool done() const { return next_ >= text_end_; }

    void put(uint8_t value) { *next_++ = value; }

    // Copies `length` bytes from `distance` bytes back (1 to N), fewer where the destination
    // ends; returns how many.
    uint16_t copy(uint16_t distance, uint16_t length) {
        if (next_ < chunked_end_ && distance <= next_ - start_) [[likely]] {
            copy_in_chunks(distance, length);
            next_ += length;
            return length;
        }
        const auto n = static_cast<uint16_t>(std::min<size_t>(length, end_ - next_));
        if (distance > next_ - start_) {
            copy_from_window(distance, n);
        } else {
            for (uint16_t k = 0; k < n; ++k) next_[k] = next_[k - distance];
        }
        next_ += n;
        return n;
    }

  private:
    // Byte by byte, as the first bytes come from the window before the stream.
    void copy_from_window(uint16_t distance, uint16_t n) {
        const auto from = static_cast<ptrdiff_t>(next_ - start_) - distance;
        for (ptrdiff_t k = 0; k < n; ++k) {
            next_[k] = from + k < 0
                           ? decoder_.ring_buffer[(decoder_.ring_position + from + k) & (N - 1)]
                           : start_[from + k];
        }
    }

    // Whole chunks, as a byte-by-byte copy would leave them: a chunk whose source ends before
    // it starts. A distance shorter than a chunk repeats its bytes, and so does any multiple of
    // it: the first chunk is made in steps of 8 bytes of which the first `distance` (at most 8)
    // are right, each step that far on (a run of one byte is set at once), and the rest copy
    // from the first multiple that spans a chunk. Chunks and steps may run up to CHUNK + 7 bytes
    // past the match: only where the stream's own later bytes overwrite them.
    void copy_in_chunks(size_t distance, size_t n) {
        size_t period = distance;
        size_t k = 0;
        if (period < CHUNK) {
            if (distance == 1) {
                std::memset(next_, next_[-1], CHUNK);
            } else {
                const size_t stride = std::min<size_t>(distance, 8);
                for (size_t step = 0; step < CHUNK; step += stride) {
                    uint64_t eight;  // the source may overlap the step before
                    std::memcpy(&eight, next_ + step - distance, sizeof eight);
                    std::memcpy(next_ + step, &eight, sizeof eight);
                }
            }
            k = CHUNK;
            period *= (CHUNK + distance - 1) / distance;
        }
        for (; k < n; k += CHUNK) std::memcpy(next_ + k, next_ + k - period, CHUNK);
    }

    static constexpr size_t CHUNK = 16;

    LzhufDecoder& decoder_;
    uint8_t* const start_;
    uint8_t* next_;
    uint8_t* const end_;
    // Where the stream's bytes end in the destination: every byte before it is written by the
    // time the stream is decoded.
    uint8_t* const text_end_;
    // Before this, any match may copy in chunks: the stream's own bytes reach a chunk and a step
    // past it.
    uint8_t* const chunked_end_;
};

}  // namespace retrace::lzhuf
