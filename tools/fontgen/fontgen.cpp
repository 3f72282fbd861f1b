// Turns the drawn glyphs of the text-mode font into the 4096-byte bitmap the VGA loads.
//   fontgen SOURCE OUTPUT          writes the bitmap
//   fontgen --check SOURCE BITMAP  fails when BITMAP is not what SOURCE gives
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "tools/assetio/asset_file.h"
#include "tools/fontgen/font_source.h"

namespace {

constexpr int TEXT_MODE_GLYPH_ROWS = 16;

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 4 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 3 && !check) {
        std::fprintf(stderr, "usage: fontgen SOURCE OUTPUT | fontgen --check SOURCE BITMAP\n");
        return 2;
    }
    const char* source_path = argv[check ? 2 : 1];
    const char* bitmap_path = argv[check ? 3 : 2];

    std::ifstream source(source_path);
    if (!source) {
        std::fprintf(stderr, "fontgen: cannot read %s\n", source_path);
        return 1;
    }
    std::vector<uint8_t> font;
    try {
        font = retrace::fontgen::parse_font_source(source, TEXT_MODE_GLYPH_ROWS);
    } catch (const retrace::fontgen::FontSourceError& error) {
        std::fprintf(stderr, "%s: %s\n", source_path, error.what());
        return 1;
    }

    if (check) {
        if (!retrace::assetio::file_matches(bitmap_path, font)) {
            std::fprintf(stderr, "fontgen: %s is out of date; rebuild it from %s\n", bitmap_path,
                         source_path);
            return 1;
        }
        return 0;
    }
    try {
        retrace::assetio::write_bytes(bitmap_path, font);
    } catch (const retrace::assetio::AssetFileError& error) {
        std::fprintf(stderr, "fontgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
