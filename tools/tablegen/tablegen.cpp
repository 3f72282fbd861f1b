// Writes PlayerTables: tablegen OUTPUT
#include <cstdio>
#include <fstream>

#include "tools/tablegen/player_tables_gen.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tablegen OUTPUT\n");
        return 2;
    }
    const auto bytes = retrace::tablegen::make_player_tables();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "tablegen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
