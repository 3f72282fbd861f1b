// Decodes one LZHUF stream held in memory, with the checks a host command needs: a size the
// host can hold, and enough coded bits for every symbol.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace retrace::lzhuf {

// A stream that cannot be decoded; the message says why in one line.
struct StreamError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The largest decoded size accepted: far above any member, well below what a host can hold.
constexpr uint32_t MAX_TEXT_SIZE = 64u << 20;

// Throws StreamError when the stream is shorter than its size field, declares more than
// MAX_TEXT_SIZE bytes, or ends before its last symbol.
std::vector<uint8_t> decode_lzhuf(std::span<const uint8_t> stream);

}  // namespace retrace::lzhuf
