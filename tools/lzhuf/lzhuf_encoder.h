// The LZHUF encoder: the exact inverse of finale's decoder. A stream is the text's size (4
// bytes, least significant first) and the coded bits, most significant bit of each byte first.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace retrace::lzhuf {

std::vector<uint8_t> encode_lzhuf(std::span<const uint8_t> text);

}  // namespace retrace::lzhuf
