// The STM module as the player reads it: the image held whole in memory, read only, with
// every byte beyond its end reading 0. Patterns named beyond the image and samples running
// past it therefore play silence, and no module makes the player read outside its buffer.
#pragma once

#include <cstdint>
#include <span>

namespace retrace {

constexpr uint32_t PATTERN_COUNT_OFFSET = 33;
constexpr uint32_t INSTRUMENTS_OFFSET = 48;
constexpr uint32_t INSTRUMENT_RECORD_SIZE = 32;
constexpr uint32_t ORDER_LIST_OFFSET = 1040;
constexpr uint16_t ORDER_LIST_LENGTH = 128;
constexpr uint32_t PATTERNS_OFFSET = 1168;
constexpr uint32_t PATTERN_SIZE = 1024;  // 64 rows
constexpr uint16_t ROW_SIZE = 16;        // four cells
constexpr uint32_t CELL_SIZE = 4;

// Fields of an instrument record.
constexpr uint32_t RECORD_LENGTH = 16;
constexpr uint32_t RECORD_LOOP_START = 18;
constexpr uint32_t RECORD_LOOP_END = 20;
constexpr uint32_t RECORD_DEFAULT_VOLUME = 22;

class ModuleImage {
  public:
    explicit ModuleImage(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t byte(uint32_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }
    uint16_t word(uint32_t offset) const {
        return static_cast<uint16_t>(byte(offset) | byte(offset + 1) << 8);
    }

  private:
    std::span<const uint8_t> bytes_;
};

}  // namespace retrace
