// Writes the closing picture that finale carries and its palette, and optionally a preview:
//   endgen PICTURE.bin PALETTE.bin [PREVIEW.png]
#include <cstdio>
#include <exception>
#include <fstream>
#include <span>

#include "host/output/png_writer.h"
#include "tools/endgen/end_picture.h"

namespace {

bool write_file(const char* path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) std::fprintf(stderr, "endgen: cannot write %s\n", path);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: endgen PICTURE.bin PALETTE.bin [PREVIEW.png]\n");
        return 2;
    }
    const retrace::endgen::ClosingPicture picture = retrace::endgen::closing_picture();
    if (!write_file(argv[1], picture.pixels) || !write_file(argv[2], picture.palette)) return 1;
    if (argc == 4) {
        try {
            retrace::write_png(argv[3], retrace::endgen::preview(picture));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "endgen: %s\n", e.what());
            return 1;
        }
    }
    return 0;
}
