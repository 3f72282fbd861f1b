#include "tools/endgen/end_picture.h"

#include <algorithm>

#include "tools/endgen/end_scene.h"
#include "tools/pcxgen/quantize.h"

namespace retrace::endgen {
namespace {

constexpr uint8_t PAPER_INDEX = finale_format::PAPER_COLOUR;
constexpr int PREVIEW_WIDTH = WIDTH / 2, PREVIEW_HEIGHT = HEIGHT * 6 / 10;

uint8_t to_dac(double component) {
    return static_cast<uint8_t>((std::clamp(component, 0.0, 255.0) * 63 + 127.5) / 255);
}

uint8_t dac_to_8_bits(uint8_t v) {
    return static_cast<uint8_t>(v << 2 | v >> 4);
}

// The colour as the DAC can show it, so that no two entries come out alike.
Rgb as_dac_shows(const Rgb& c) {
    const auto snap = [](double v) { return double(dac_to_8_bits(to_dac(v))); };
    return {snap(c.r), snap(c.g), snap(c.b)};
}

bool is_paper(const Rgb& c) {
    const Rgb paper = as_dac_shows(PAPER);
    return c.r == paper.r && c.g == paper.g && c.b == paper.b;
}

}  // namespace

ClosingPicture closing_picture() {
    std::vector<Rgb> image = render_end_screen().pixels();
    std::transform(image.begin(), image.end(), image.begin(), as_dac_shows);
    // Everything but the paper shares the other 255 entries.
    std::vector<Rgb> drawn;
    std::copy_if(image.begin(), image.end(), std::back_inserter(drawn),
                 [](const Rgb& c) { return !is_paper(c); });
    const pcxgen::IndexedColours reduced = pcxgen::reduce_colours(drawn, 255);
    const auto entry = [](size_t i) { return i < PAPER_INDEX ? i : i + 1; };

    ClosingPicture picture;
    for (size_t i = 0; i < reduced.palette.size(); ++i) {
        for (size_t c = 0; c < 3; ++c)
            picture.palette[entry(i) * 3 + c] = to_dac(reduced.palette[i][c]);
    }
    picture.palette[PAPER_INDEX * 3] = to_dac(PAPER.r);
    picture.palette[PAPER_INDEX * 3 + 1] = to_dac(PAPER.g);
    picture.palette[PAPER_INDEX * 3 + 2] = to_dac(PAPER.b);
    size_t next = 0;
    for (const Rgb& c : image) {
        picture.pixels.push_back(is_paper(c) ? PAPER_INDEX
                                             : static_cast<uint8_t>(entry(reduced.pixels[next++])));
    }
    return picture;
}

Frame preview(const ClosingPicture& picture) {
    Frame frame{PREVIEW_WIDTH, PREVIEW_HEIGHT, {}};
    // Each preview pixel averages the picture's pixels whose centres fall in it.
    for (int y = 0; y < PREVIEW_HEIGHT; ++y) {
        const int first = y * HEIGHT / PREVIEW_HEIGHT, last = (y + 1) * HEIGHT / PREVIEW_HEIGHT;
        for (int x = 0; x < PREVIEW_WIDTH; ++x) {
            std::array<int, 3> sum{};
            int count = 0;
            for (int sy = first; sy < std::max(last, first + 1); ++sy) {
                for (int sx = 2 * x; sx < 2 * x + 2; ++sx) {
                    const uint8_t index = picture.pixels[size_t(sy) * WIDTH + size_t(sx)];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += dac_to_8_bits(picture.palette[index * 3 + c]);
                    ++count;
                }
            }
            for (int c = 0; c < 3; ++c) frame.rgb.push_back(static_cast<uint8_t>(sum[c] / count));
        }
    }
    return frame;
}

}  // namespace retrace::endgen
