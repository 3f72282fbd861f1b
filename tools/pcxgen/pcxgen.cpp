// Writes the picture that zoomer carries: pcxgen OUTPUT.pcx
#include <cstdio>
#include <fstream>

#include "tools/pcxgen/zoomer_picture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pcxgen OUTPUT.pcx\n");
        return 2;
    }
    const std::vector<uint8_t> file = retrace::pcxgen::zoomer_picture_file();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out) {
        std::fprintf(stderr, "pcxgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
