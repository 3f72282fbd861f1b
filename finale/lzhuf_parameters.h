// The parameters of the LZHUF stream format and its fixed position code, shared by the decoder
// in finale and the encoder that packs the archive.
#pragma once

#include <array>
#include <cstdint>

namespace retrace::lzhuf {

constexpr uint16_t N = 4096;                      // sliding window; positions are 12 bits
constexpr uint16_t F = 60;                        // longest match
constexpr uint16_t THRESHOLD = 2;                 // the shortest coded match is THRESHOLD + 1 bytes
constexpr uint16_t N_CHAR = 256 - THRESHOLD + F;  // literals 0-255, then match lengths 3-60
constexpr uint16_t T = 2 * N_CHAR - 1;            // nodes of the Huffman tree
constexpr uint16_t R = T - 1;                     // the root
constexpr uint16_t MAX_FREQ = 0x8000;             // the tree is rebuilt when the root reaches this
// The window before the first byte of a stream: N - F spaces, the stream starts after them.
constexpr uint8_t WINDOW_FILL = 0x20;
constexpr uint16_t FIRST_RING_POSITION = N - F;

// The symbol of a match of `length` bytes, and back.
constexpr uint16_t match_symbol(uint16_t length) {
    return length + 255 - THRESHOLD;
}
constexpr uint16_t match_length(uint16_t symbol) {
    return symbol - 255 + THRESHOLD;
}

// The position code: the first 8 bits of a code select the upper 6 bits of the 12-bit position
// (`d_code`) and say how many bits (3 to 8) carry them (`d_len`); the lower 6 bits follow.
struct PositionCodeRange {
    uint8_t first_byte;
    uint8_t first_code;
    uint8_t bytes_per_code;
    uint8_t bits;
};
constexpr std::array<PositionCodeRange, 6> POSITION_CODE_RANGES{{
    {0x00, 0, 32, 3},
    {0x20, 1, 16, 4},
    {0x50, 4, 8, 5},
    {0x90, 12, 4, 6},
    {0xC0, 24, 2, 7},
    {0xF0, 48, 1, 8},
}};

struct PositionTables {
    std::array<uint8_t, 256> d_code{};
    std::array<uint8_t, 256> d_len{};
};

constexpr PositionTables make_position_tables() {
    PositionTables tables;
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (const PositionCodeRange& range : POSITION_CODE_RANGES) {
            if (byte < range.first_byte) break;
            tables.d_code[byte] = static_cast<uint8_t>(
                range.first_code + (byte - range.first_byte) / range.bytes_per_code);
            tables.d_len[byte] = range.bits;
        }
    }
    return tables;
}

inline constexpr PositionTables POSITION_TABLES = make_position_tables();
inline constexpr const std::array<uint8_t, 256>& d_code = POSITION_TABLES.d_code;
inline constexpr const std::array<uint8_t, 256>& d_len = POSITION_TABLES.d_len;

}  // namespace retrace::lzhuf
