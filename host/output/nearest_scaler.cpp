#include "host/output/nearest_scaler.h"

#include <algorithm>
#include <cstring>

namespace retrace {

void scale_nearest(const Frame& frame, int width, int height, std::vector<uint8_t>& out) {
    const auto row_bytes = static_cast<size_t>(width) * 3;
    out.resize(row_bytes * static_cast<size_t>(height));
    if (frame.width <= 0 || frame.height <= 0) {
        std::fill(out.begin(), out.end(), uint8_t{0});
        return;
    }
    std::vector<size_t> source_column(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        source_column[static_cast<size_t>(x)] =
            static_cast<size_t>(static_cast<int64_t>(x) * frame.width / width) * 3;
    }
    int previous_row = -1;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = out.data() + static_cast<size_t>(y) * row_bytes;
        const int source_row = static_cast<int>(static_cast<int64_t>(y) * frame.height / height);
        if (source_row == previous_row) {
            std::memcpy(row, row - row_bytes, row_bytes);
            continue;
        }
        previous_row = source_row;
        const uint8_t* source = frame.rgb.data() + static_cast<size_t>(source_row) *
                                                       static_cast<size_t>(frame.width) * 3;
        for (int x = 0; x < width; ++x) {
            std::memcpy(row + static_cast<size_t>(x) * 3,
                        source + source_column[static_cast<size_t>(x)], 3);
        }
    }
}

}  // namespace retrace
