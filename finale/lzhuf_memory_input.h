// Coded bytes from memory, for decoding on the host: the lzhuf command, tests and benchmarks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "finale/lzhuf_decoder.h"

namespace retrace::lzhuf {

class MemoryInput final : public LzhufInput {
  public:
    explicit MemoryInput(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    void read(uint8_t* buffer, uint16_t count) override {
        const size_t n = std::min<size_t>(count, bytes_.size() - position_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), n, buffer);
        position_ += n;
    }

    // Decoding on the host shows no loading.
    bool shows_loading() const override { return false; }

  private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

}  // namespace retrace::lzhuf
