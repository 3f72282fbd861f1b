// Small hand-made PCX files for the decoder: a header that the decoder never reads, a
// run-length stream written byte by byte, and a palette.
#pragma once

#include <cstdint>
#include <vector>

#include "zoomer/pcx_layout.h"

namespace retrace::test {

// Appends `pixels` copies of `value` in runs of at most 63.
inline void append_runs(std::vector<uint8_t>& stream, size_t pixels, uint8_t value) {
    for (; pixels > 0; pixels -= std::min<size_t>(pixels, pcx::MAX_RUN)) {
        stream.push_back(
            static_cast<uint8_t>(pcx::RUN_FLAG | std::min<size_t>(pixels, pcx::MAX_RUN)));
        stream.push_back(value);
    }
}

// Palette components that are all different in their top six bits where it matters.
inline std::vector<uint8_t> test_palette(size_t length = pcx::PALETTE_SIZE) {
    std::vector<uint8_t> palette(length);
    for (size_t i = 0; i < length; ++i) palette[i] = static_cast<uint8_t>(i * 37 + 11);
    return palette;
}

// Header (0xEE filler: nothing of it is read), stream, then `tail` (marker and palette or
// whatever a case wants there).
inline std::vector<uint8_t> pcx_file(const std::vector<uint8_t>& stream,
                                     const std::vector<uint8_t>& tail) {
    std::vector<uint8_t> file;
    file.reserve(pcx::HEADER_SIZE + stream.size() + tail.size());
    file.assign(pcx::HEADER_SIZE, 0xEE);
    file.insert(file.end(), stream.begin(), stream.end());
    file.insert(file.end(), tail.begin(), tail.end());
    return file;
}

}  // namespace retrace::test
