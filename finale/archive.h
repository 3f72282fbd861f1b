// The archive behind finale's own program file: a directory of four LZHUF-packed members,
// each unpacked straight into the place the driver gives.
#pragma once

#include <cstdint>
#include <span>

#include "platform/machine.h"

namespace retrace {

constexpr uint16_t MEMBER_TABLES = 0;
constexpr uint16_t MEMBER_PICTURE = 1;
constexpr uint16_t MEMBER_MODULE = 2;
constexpr uint16_t MEMBER_PALETTE = 3;

class Archive {
  public:
    explicit Archive(Machine& machine);

    // Unpacks member `index` of "finale.exe" on the machine's drive into `destination`, with
    // the loading flicker on colour 0. Never writes past the end of `destination`.
    void extract_member(uint16_t index, std::span<uint8_t> destination);

  private:
    Machine& machine_;
};

}  // namespace retrace
