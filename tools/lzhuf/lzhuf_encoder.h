// The LZHUF encoder: the exact inverse of finale's decoder. A stream is the text's size (4
// bytes, least significant first) and the coded bits, most significant bit of each byte first.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace retrace::lzhuf {

// How the text is cut into literals and matches. GREEDY takes the longest match at each place
// (ties to the nearest); LAZY codes a literal instead where the match one byte on is longer.
enum class Parse { GREEDY, LAZY };

std::vector<uint8_t> encode_lzhuf(std::span<const uint8_t> text, Parse parse);
// Both parses; the shorter stream, the greedy one on a tie. So no text packs worse than with the
// greedy parse.
std::vector<uint8_t> encode_lzhuf(std::span<const uint8_t> text);

}  // namespace retrace::lzhuf
