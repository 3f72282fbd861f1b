#include "host/output/frame_scaler.h"

#include <algorithm>
#include <cstring>

namespace retrace {
namespace {

// How the output pixels along one axis take their colour from the source's: output pixel i is
// the sum of weight * source pixel over taps[first[i]] .. taps[first[i + 1] - 1], divided by
// `divisor`.
struct AxisTaps {
    struct Tap {
        int source;
        int weight;
    };
    std::vector<Tap> taps;
    std::vector<size_t> first;
    int divisor = 1;
};

AxisTaps axis_taps(int source_size, int output_size) {
    AxisTaps axis;
    axis.first.reserve(static_cast<size_t>(output_size) + 1);
    if (output_size >= source_size) {
        for (int i = 0; i < output_size; ++i) {
            axis.first.push_back(axis.taps.size());
            axis.taps.push_back(
                {static_cast<int>(static_cast<int64_t>(i) * source_size / output_size), 1});
        }
    } else {
        // In units of 1/output_size of a source pixel, output pixel i covers
        // [i * source_size, (i + 1) * source_size) and source pixel j [j * output_size,
        // (j + 1) * output_size): the overlaps are the weights, summing to source_size.
        axis.divisor = source_size;
        for (int i = 0; i < output_size; ++i) {
            axis.first.push_back(axis.taps.size());
            const int64_t begin = static_cast<int64_t>(i) * source_size;
            const int64_t end = begin + source_size;
            for (int64_t j = begin / output_size; j * output_size < end; ++j) {
                const int64_t overlap =
                    std::min(end, (j + 1) * output_size) - std::max(begin, j * output_size);
                axis.taps.push_back({static_cast<int>(j), static_cast<int>(overlap)});
            }
        }
    }
    axis.first.push_back(axis.taps.size());
    return axis;
}

uint8_t averaged(uint32_t sum, int divisor) {
    return static_cast<uint8_t>((sum + static_cast<uint32_t>(divisor) / 2) /
                                static_cast<uint32_t>(divisor));
}

}  // namespace

void scale_frame(const Frame& frame, int width, int height, std::vector<uint8_t>& out) {
    const auto row_bytes = static_cast<size_t>(width) * 3;
    out.resize(row_bytes * static_cast<size_t>(height));
    if (frame.width <= 0 || frame.height <= 0) {
        std::fill(out.begin(), out.end(), uint8_t{0});
        return;
    }
    const AxisTaps columns = axis_taps(frame.width, width);
    const AxisTaps rows = axis_taps(frame.height, height);
    const size_t frame_row_bytes = static_cast<size_t>(frame.width) * 3;

    // Across first: every source row a row of the output's width, made when a row needs it.
    std::vector<uint8_t> across(row_bytes * static_cast<size_t>(frame.height));
    std::vector<bool> made(static_cast<size_t>(frame.height));
    auto across_row = [&](int y) {
        uint8_t* row = across.data() + static_cast<size_t>(y) * row_bytes;
        if (made[static_cast<size_t>(y)]) return row;
        made[static_cast<size_t>(y)] = true;
        const uint8_t* source = frame.rgb.data() + static_cast<size_t>(y) * frame_row_bytes;
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = row + static_cast<size_t>(x) * 3;
            const size_t begin = columns.first[static_cast<size_t>(x)];
            const size_t end = columns.first[static_cast<size_t>(x) + 1];
            if (columns.divisor == 1) {
                std::memcpy(pixel, source + static_cast<size_t>(columns.taps[begin].source) * 3, 3);
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                uint32_t sum = 0;
                for (size_t t = begin; t < end; ++t) {
                    const AxisTaps::Tap tap = columns.taps[t];
                    sum += static_cast<uint32_t>(tap.weight) *
                           source[static_cast<size_t>(tap.source) * 3 + static_cast<size_t>(c)];
                }
                pixel[c] = averaged(sum, columns.divisor);
            }
        }
        return row;
    };

    std::vector<uint32_t> sums(rows.divisor == 1 ? 0 : row_bytes);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = out.data() + static_cast<size_t>(y) * row_bytes;
        const size_t begin = rows.first[static_cast<size_t>(y)];
        const size_t end = rows.first[static_cast<size_t>(y) + 1];
        if (rows.divisor == 1) {
            std::memcpy(row, across_row(rows.taps[begin].source), row_bytes);
            continue;
        }
        std::fill(sums.begin(), sums.end(), 0u);
        for (size_t t = begin; t < end; ++t) {
            const uint8_t* source = across_row(rows.taps[t].source);
            const auto weight = static_cast<uint32_t>(rows.taps[t].weight);
            for (size_t i = 0; i < row_bytes; ++i) sums[i] += weight * source[i];
        }
        for (size_t i = 0; i < row_bytes; ++i) row[i] = averaged(sums[i], rows.divisor);
    }
}

}  // namespace retrace
