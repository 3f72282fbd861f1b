// Checks that a file has the PCX layout zoomer shows, then copies it for embedding:
// pcxcheck INPUT.pcx OUTPUT.pcx. A file of any other layout fails the build with one line that
// says what is wrong.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "zoomer/pcx_layout.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pcxcheck INPUT.pcx OUTPUT.pcx\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pcxcheck: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    if (const std::string error = retrace::pcx::layout_error(file); !error.empty()) {
        std::fprintf(stderr,
                     "pcxcheck: %s is not a 320x200 256-colour PCX that zoomer can show: %s\n",
                     argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out) {
        std::fprintf(stderr, "pcxcheck: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
