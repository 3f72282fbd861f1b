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
          end_(decoder.output_end_) {}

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

    bool full() const { return next_ == end_; }

    void put(uint8_t value) { *next_++ = value; }

    // Copies `length` bytes from `distance` bytes back (1 to N), fewer where the destination
    // ends; returns how many.
    uint16_t copy(uint16_t distance, uint16_t length) {
        const auto n = static_cast<uint16_t>(std::min<size_t>(length, end_ - next_));
        if (distance > next_ - start_) {
            copy_from_window(distance, n);
        } else if (distance < n) {
            repeat_pattern(distance, n);
        } else {
            std::memcpy(next_, next_ - distance, n);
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

    // next_[k] = next_[k - period] for k from 0 to n - 1, as a byte-by-byte copy leaves it: the
    // bytes repeat with the period, so each copy may take twice the length of the one before.
    void repeat_pattern(size_t period, size_t n) {
        for (size_t done = 0, reach = period; done < n; reach *= 2) {
            const size_t chunk = std::min(reach, n - done);
            std::memcpy(next_ + done, next_ + done - reach, chunk);
            done += chunk;
        }
    }

    LzhufDecoder& decoder_;
    uint8_t* const start_;
    uint8_t* next_;
    uint8_t* const end_;
};

}  // namespace retrace::lzhuf
