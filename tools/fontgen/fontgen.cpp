// Turns the drawn glyphs of the text-mode font into the 4096-byte bitmap the VGA loads.
//   fontgen SOURCE OUTPUT          writes the bitmap
//   fontgen --check SOURCE BITMAP  fails when BITMAP is not what SOURCE gives
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/fontgen/font_source.h"

using retrace::fontgen::FontBitmap;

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
    FontBitmap font;
    try {
        font = retrace::fontgen::parse_font_source(source);
    } catch (const retrace::fontgen::FontSourceError& error) {
        std::fprintf(stderr, "%s: %s\n", source_path, error.what());
        return 1;
    }

    if (check) {
        std::ifstream existing(bitmap_path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(existing), {}};
        if (bytes.size() != font.size() || std::memcmp(bytes.data(), font.data(), font.size())) {
            std::fprintf(stderr, "fontgen: %s is out of date; rebuild it from %s\n", bitmap_path,
                         source_path);
            return 1;
        }
        return 0;
    }
    std::ofstream out(bitmap_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(font.data()),
              static_cast<std::streamsize>(font.size()));
    if (!out) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", bitmap_path);
        return 1;
    }
    return 0;
}
