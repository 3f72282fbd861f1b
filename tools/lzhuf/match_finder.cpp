#include "tools/lzhuf/match_finder.h"

#include <algorithm>

#include "finale/lzhuf_parameters.h"

namespace retrace::lzhuf {
namespace {

constexpr uint16_t MIN_MATCH = THRESHOLD + 1;

}  // namespace

MatchFinder::MatchFinder(std::span<const uint8_t> text)
    : window_(FIRST_RING_POSITION, WINDOW_FILL), head_(HASH_SIZE, -1) {
    window_.insert(window_.end(), text.begin(), text.end());
    previous_.assign(window_.size(), -1);
}

uint32_t MatchFinder::hash_at(size_t at) const {
    return (window_[at] << 8 ^ window_[at + 1] << 4 ^ window_[at + 2]) & (HASH_SIZE - 1);
}

void MatchFinder::insert_up_to(size_t virtual_position) {
    for (; inserted_ < virtual_position && inserted_ + MIN_MATCH <= window_.size(); ++inserted_) {
        const uint32_t hash = hash_at(inserted_);
        previous_[inserted_] = head_[hash];
        head_[hash] = static_cast<int32_t>(inserted_);
    }
}

Match MatchFinder::longest_match(size_t position) {
    const size_t here = FIRST_RING_POSITION + position;
    const size_t longest = std::min<size_t>(F, window_.size() - here);
    Match best;
    if (longest < MIN_MATCH) return best;
    insert_up_to(here);
    // The chain runs from the nearest candidate outwards, so only a longer match replaces the
    // best one and ties stay with the nearest.
    for (int32_t candidate = head_[hash_at(here)];
         candidate >= 0 && here - static_cast<size_t>(candidate) <= N;
         candidate = previous_[static_cast<size_t>(candidate)]) {
        const auto from = static_cast<size_t>(candidate);
        if (window_[from + best.length] != window_[here + best.length]) continue;
        size_t length = 0;
        while (length < longest && window_[from + length] == window_[here + length]) ++length;
        if (length >= MIN_MATCH && length > best.length) {
            best = {static_cast<uint16_t>(length), static_cast<uint16_t>(here - from)};
            if (length == longest) break;
        }
    }
    return best;
}

}  // namespace retrace::lzhuf
