// Helpers of the LZHUF tests: texts as bytes, and an input that counts what the decoder takes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "finale/lzhuf_memory_input.h"

namespace retrace::lzhuf::testing {

inline std::vector<uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

// Counts the bytes read from it and the bytes the decoder took from its input block.
class CountingInput final : public LzhufInput {
  public:
    explicit CountingInput(std::span<const uint8_t> bytes) : memory_(bytes) {}
    void read(uint8_t* buffer, uint16_t count) override {
        memory_.read(buffer, count);
        bytes_requested += count;
    }
    void loading_flicker() override { ++flickers; }

    size_t bytes_requested = 0;
    size_t flickers = 0;

  private:
    MemoryInput memory_;
};

}  // namespace retrace::lzhuf::testing
