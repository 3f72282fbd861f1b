// The STM module as the player reads it: the image held whole in memory, read only, with
// every byte beyond its end reading 0. Patterns named beyond the image and samples running
// past it therefore play silence, and no module makes the player read outside its buffer.
#pragma once

#include <cstdint>
#include <span>

namespace retrace {

class ModuleImage {
  public:
    explicit ModuleImage(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t byte(uint32_t offset) const {
        if (offset < bytes_.size()) [[likely]]
            return bytes_[offset];
        return 0;
    }
    uint16_t word(uint32_t offset) const {
        return static_cast<uint16_t>(byte(offset) | byte(offset + 1) << 8);
    }

  private:
    std::span<const uint8_t> bytes_;
};

}  // namespace retrace
