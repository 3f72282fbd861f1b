#include "tools/greetingsgen/preview.h"

#include <algorithm>

#include "greetings/asset_formats.h"
#include "host/output/png_writer.h"

namespace retrace::greetingsgen {
namespace {

namespace format = greetings_format;

const std::vector<uint8_t>& bytes_of(const std::vector<AssetFile>& assets,
                                     const std::string& name) {
    return std::find_if(assets.begin(), assets.end(),
                        [&](const AssetFile& a) { return a.name == name; })
        ->bytes;
}

void set_pixel(Frame& frame, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = &frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3];
    p[0] = r, p[1] = g, p[2] = b;
}

Frame title_frame(const std::vector<uint8_t>& pixels, const std::vector<uint8_t>& palette) {
    Frame frame{format::TITLE_WIDTH, format::TITLE_HEIGHT, {}};
    frame.rgb.resize(format::TITLE_SIZE * 3);
    for (size_t i = 0; i < format::TITLE_SIZE; ++i) {
        for (size_t c = 0; c < 3; ++c) {
            const uint8_t v = palette[pixels[i] * 3 + c];
            frame.rgb[i * 3 + c] = static_cast<uint8_t>(v << 2 | v >> 4);
        }
    }
    return frame;
}

Frame tall_frame(const std::vector<uint8_t>& file) {
    const int width = format::TALL_WIDTH, height = format::TALL_HEIGHT / 2;
    Frame frame{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    const uint8_t* pixels = file.data() + format::TALL_HEADER_SIZE;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sum = pixels[(2 * y) * width + x] + pixels[(2 * y + 1) * width + x];
            const auto grey = static_cast<uint8_t>(sum * 17 / 2);
            set_pixel(frame, x, y, grey, grey, grey);
        }
    }
    return frame;
}

Frame font_frame(const std::vector<uint8_t>& font) {
    constexpr int SCALE = 2, CELL = 9 * SCALE;
    Frame frame{16 * CELL, 16 * CELL, std::vector<uint8_t>(16 * CELL * 16 * CELL * 3, 0)};
    for (int code = 0; code < 256; ++code) {
        for (int row = 0; row < 8; ++row) {
            const uint8_t bits = font[format::FONT_HEADER.size() + code * 8 + row];
            for (int column = 0; column < 8; ++column) {
                if (!(bits & (0x80 >> column))) continue;
                for (int s = 0; s < SCALE * SCALE; ++s) {
                    set_pixel(frame, code % 16 * CELL + column * SCALE + s % SCALE,
                              code / 16 * CELL + row * SCALE + s / SCALE, 200, 220, 255);
                }
            }
        }
    }
    return frame;
}

}  // namespace

void write_previews(const std::vector<AssetFile>& assets, const std::string& dir) {
    write_png(dir + "/greetings-title.png",
              title_frame(bytes_of(assets, "title.bin"), bytes_of(assets, "title_palette.bin")));
    write_png(dir + "/greetings-tall-picture.png",
              tall_frame(bytes_of(assets, "tall_picture.raw")));
    write_png(dir + "/greetings-font.png", font_frame(bytes_of(assets, "font8x8.bin")));
}

}  // namespace retrace::greetingsgen
