// The one PCX layout that zoomer shows: version 5, run-length encoded, 8 bits per pixel in one
// plane, 320x200 pixels of 320 bytes a line, then the marker 0x0C and a 768-byte palette of
// 8-bit components. The generator writes it, the build checks a picture against it, and
// zoomer's decoder reads it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace retrace::pcx {

constexpr size_t HEADER_SIZE = 128;
constexpr uint16_t WIDTH = 320;
constexpr uint16_t HEIGHT = 200;
constexpr size_t PIXELS = size_t{WIDTH} * HEIGHT;
constexpr uint8_t PALETTE_MARKER = 0x0C;
constexpr size_t PALETTE_SIZE = 768;
// A byte with both top bits set starts a run of (byte & 0x3F) copies of the next byte.
constexpr uint8_t RUN_FLAG = 0xC0;
constexpr uint8_t MAX_RUN = 0x3F;

// A picture before encoding: palette indices line after line, and 8-bit RGB triples.
struct Picture {
    std::array<uint8_t, PIXELS> pixels{};
    std::array<uint8_t, PALETTE_SIZE> palette{};
};

// The whole file: header, run-length lines (no run crosses a line end), marker, palette.
std::vector<uint8_t> encode(const Picture& picture);

// Empty when `file` has the layout above; otherwise what is wrong, in one line.
std::string layout_error(std::span<const uint8_t> file);

}  // namespace retrace::pcx
