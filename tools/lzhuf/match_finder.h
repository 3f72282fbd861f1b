// Finds, for each place in a text, the longest earlier match the LZHUF window can reach: the
// window starts as N - F spaces before the text, and a match reaches at most N bytes back
// and may overlap the bytes it produces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace retrace::lzhuf {

struct Match {
    uint16_t length = 0;    // 0 when nothing of at least 3 bytes matches
    uint16_t distance = 0;  // 1 to N bytes back
};

class MatchFinder {
  public:
    explicit MatchFinder(std::span<const uint8_t> text);

    // The longest match at text position `position` (ties to the nearest), at most F bytes and
    // never past the end of the text. Positions must be asked for in increasing order.
    Match longest_match(size_t position);

  private:
    static constexpr size_t HASH_SIZE = 1 << 16;
    // Makes every window position before `virtual_position` a candidate.
    void insert_up_to(size_t virtual_position);
    uint32_t hash_at(size_t virtual_position) const;

    // The window fill followed by the text.
    std::vector<uint8_t> window_;
    size_t inserted_ = 0;
    std::vector<int32_t> head_;
    std::vector<int32_t> previous_;
};

}  // namespace retrace::lzhuf
