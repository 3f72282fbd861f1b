// Draws the program's icon as a PNG of square pixels.
//   icongen FONT8X8.BIN SIZE OUT.png
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "greetings/asset_formats.h"
#include "host/output/png_writer.h"
#include "tools/assetio/asset_file.h"
#include "tools/icongen/icon_picture.h"

int main(int argc, char** argv) {
    namespace format = retrace::greetings_format;
    const int size = argc == 4 ? std::atoi(argv[2]) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: icongen FONT8X8.BIN SIZE OUT.png (SIZE 16 to 1024)\n");
        return 2;
    }
    try {
        const std::vector<uint8_t> font = retrace::assetio::read_bytes(argv[1]);
        if (font.size() != format::FONT_SIZE) {
            std::fprintf(stderr, "icongen: %s is not the 8x8 font (%zu bytes)\n", argv[1],
                         font.size());
            return 1;
        }
        const auto glyphs = std::span(font).subspan(format::FONT_HEADER.size(),
                                                    format::FONT_GLYPHS * format::FONT_GLYPH_BYTES);
        retrace::write_png(argv[3], retrace::icongen::render_icon(glyphs, size),
                           retrace::PixelShape::SQUARE);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "icongen: %s\n", error.what());
        return 1;
    }
    return 0;
}
