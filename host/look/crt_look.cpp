#include "host/look/crt_look.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/look/crt_glass.h"

namespace retrace {

using crt_glass::BRIGHT_WIDTH, crt_glass::DARK_WIDTH, crt_glass::GAIN, crt_glass::MASK_OTHER;

int monitor_scan_lines(int height) {
    if (height <= 0) return 0;
    return height * ((350 + height - 1) / height);
}

void CrtLook::prepare(int scan_lines, int height) {
    if (scan_lines == prepared_lines_ && height == prepared_height_) return;
    prepared_lines_ = scan_lines;
    prepared_height_ = height;
    row_line_.assign(height, 0);
    row_weight_.assign(height, {});
    const double pitch = static_cast<double>(height) / scan_lines;
    for (int y = 0; y < height; ++y) {
        const double position = (y + 0.5) / pitch;  // in lines, from the top
        const int line = std::min(static_cast<int>(position), scan_lines - 1);
        const double offset = position - (line + 0.5);  // from the line's centre
        row_line_[y] = line;
        for (int level = 0; level < LEVELS; ++level) {
            const double width = DARK_WIDTH + (BRIGHT_WIDTH - DARK_WIDTH) * level / (LEVELS - 1);
            const double weight = GAIN * std::exp(-offset * offset / (2 * width * width));
            row_weight_[y][level] = static_cast<uint16_t>(std::min(weight, 1.0) * 256);
        }
    }
}

void CrtLook::render(const Frame& frame, int width, int height, std::vector<uint8_t>& out) {
    out.assign(static_cast<size_t>(width) * height * 3, 0);
    if (frame.width <= 0 || frame.height <= 0 || width <= 0 || height <= 0) return;
    const int scan_lines = monitor_scan_lines(frame.height);
    prepare(scan_lines, height);

    // Each output column's place in the frame's row: the beam sweeps a line continuously, so
    // neighbouring pixels blend where it passes between them.
    std::vector<int> column_source(width), column_blend(width);
    for (int x = 0; x < width; ++x) {
        const double position = (x + 0.5) * frame.width / width - 0.5;
        const double clamped = std::clamp(position, 0.0, frame.width - 1.0);
        column_source[x] = static_cast<int>(clamped);
        column_blend[x] = static_cast<int>((clamped - column_source[x]) * 256);  // of 256
    }
    // One scan line's colours across the output, and each column's brightness level: the same
    // for every output row that the line covers.
    std::vector<uint8_t> line(static_cast<size_t>(width) * 3), level(width);
    int line_row = -1;
    const int last_column = frame.width - 1;
    for (int y = 0; y < height; ++y) {
        const int frame_row = row_line_[y] * frame.height / scan_lines;
        if (frame_row != line_row) {
            line_row = frame_row;
            const uint8_t* row = &frame.rgb[static_cast<size_t>(frame_row) * frame.width * 3];
            for (int x = 0; x < width; ++x) {
                const int left = column_source[x], right = std::min(left + 1, last_column);
                const int blend = column_blend[x];
                for (int c = 0; c < 3; ++c) {
                    line[x * 3 + c] = static_cast<uint8_t>(
                        (row[left * 3 + c] * (256 - blend) + row[right * 3 + c] * blend) >> 8);
                }
                const int brightness =
                    (line[x * 3] * crt_glass::LUMA_RED + line[x * 3 + 1] * crt_glass::LUMA_GREEN +
                     line[x * 3 + 2] * crt_glass::LUMA_BLUE) >>
                    8;
                level[x] = static_cast<uint8_t>(brightness * LEVELS / 256);
            }
        }
        // What this row lets through of each colour, by brightness level and mask stripe.
        std::array<std::array<std::array<uint16_t, 3>, 3>, LEVELS> factor;
        for (int l = 0; l < LEVELS; ++l) {
            for (int stripe = 0; stripe < 3; ++stripe) {
                for (int c = 0; c < 3; ++c) {
                    factor[l][stripe][c] = static_cast<uint16_t>(
                        (row_weight_[y][l] * (c == stripe ? 256u : MASK_OTHER)) >> 8);
                }
            }
        }
        uint8_t* target = &out[static_cast<size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            const uint16_t* through = factor[level[x]][x % 3].data();
            const uint8_t* colour = &line[static_cast<size_t>(x) * 3];
            target[x * 3] = static_cast<uint8_t>((colour[0] * through[0]) >> 8);
            target[x * 3 + 1] = static_cast<uint8_t>((colour[1] * through[1]) >> 8);
            target[x * 3 + 2] = static_cast<uint8_t>((colour[2] * through[2]) >> 8);
        }
    }
}

}  // namespace retrace
