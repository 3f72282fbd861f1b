#include "tools/greetingsgen/tall_picture.h"

#include <algorithm>
#include <cmath>

#include "tools/greetingsgen/lighthouse_scene.h"

namespace retrace::greetingsgen {
namespace {

namespace format = greetings_format;

constexpr int WIDTH = static_cast<int>(format::TALL_WIDTH);
constexpr int HEIGHT = static_cast<int>(format::TALL_HEIGHT);

// Floyd-Steinberg error diffusion to 16 levels, serpentine so no diagonal streaks build up.
std::vector<uint8_t> dither(std::vector<double> grey) {
    constexpr int TOP = static_cast<int>(format::TALL_LEVELS) - 1;
    std::vector<uint8_t> levels(grey.size());
    for (int y = 0; y < HEIGHT; ++y) {
        const bool rightwards = y % 2 == 0;
        for (int i = 0; i < WIDTH; ++i) {
            const int x = rightwards ? i : WIDTH - 1 - i;
            const int step = rightwards ? 1 : -1;
            const size_t p = static_cast<size_t>(y) * WIDTH + x;
            const double wanted = grey[p] * TOP;
            const int level = std::clamp(static_cast<int>(std::floor(wanted + 0.5)), 0, TOP);
            levels[p] = static_cast<uint8_t>(level);
            const double error = (wanted - level) / TOP;
            const auto spread = [&](int dx, int dy, double share) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || nx >= WIDTH || ny >= HEIGHT) return;
                grey[static_cast<size_t>(ny) * WIDTH + nx] += error * share;
            };
            spread(step, 0, 7.0 / 16);
            spread(-step, 1, 3.0 / 16);
            spread(0, 1, 5.0 / 16);
            spread(step, 1, 1.0 / 16);
        }
    }
    return levels;
}

void put_big_endian(std::vector<uint8_t>& file, size_t offset, uint16_t value) {
    file[offset] = static_cast<uint8_t>(value >> 8);
    file[offset + 1] = static_cast<uint8_t>(value);
}

}  // namespace

std::vector<uint8_t> render_tall_picture() {
    return dither(render_lighthouse());
}

std::vector<uint8_t> tall_picture_file(const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> file(format::TALL_HEADER_SIZE, 0);
    std::copy(format::TALL_SIGNATURE.begin(), format::TALL_SIGNATURE.end(), file.begin());
    put_big_endian(file, 6, format::TALL_VERSION);
    put_big_endian(file, 8, format::TALL_WIDTH);
    put_big_endian(file, 10, format::TALL_HEIGHT);
    put_big_endian(file, 12, format::TALL_LEVELS);
    for (size_t k = 0; k < format::TALL_LEVELS; ++k) {
        for (size_t c = 0; c < 3; ++c) {
            file[format::TALL_PALETTE_OFFSET + k * 3 + c] = static_cast<uint8_t>(16 * k);
        }
    }
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

}  // namespace retrace::greetingsgen
