// The end screen while it is drawn: true colour, 320 x 1000, components 0-255.
#pragma once

#include <cstddef>
#include <vector>

#include "finale/asset_formats.h"
#include "tools/pcxgen/scene_math.h"

namespace retrace::endgen {

using pcxgen::Rgb;

constexpr int WIDTH = static_cast<int>(finale_format::PICTURE_WIDTH);
constexpr int HEIGHT = static_cast<int>(finale_format::PICTURE_ROWS);
// The night-blue paper behind everything; it keeps its own palette entry.
constexpr Rgb PAPER{8, 8, 28};

class EndCanvas {
  public:
    EndCanvas() : pixels_(size_t{WIDTH} * HEIGHT, PAPER) {}

    Rgb& at(int x, int y) { return pixels_[size_t(y) * WIDTH + size_t(x)]; }
    bool contains(int x, int y) const { return x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT; }
    // Mixes `colour` in with weight `alpha` (0 to 1) where the canvas reaches.
    void blend(int x, int y, Rgb colour, double alpha) {
        if (contains(x, y) && alpha > 0)
            at(x, y) = pcxgen::mix(at(x, y), colour, pcxgen::clamp01(alpha));
    }
    const std::vector<Rgb>& pixels() const { return pixels_; }

  private:
    std::vector<Rgb> pixels_;
};

}  // namespace retrace::endgen
