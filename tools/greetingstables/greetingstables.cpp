// Writes the tables that greetings carries into a folder: greetingstables OUTPUT_DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/greetingstables/greetings_tables_gen.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: greetingstables OUTPUT_DIR\n");
        return 2;
    }
    for (const auto& table : retrace::greetingstables::make_greetings_tables()) {
        const std::string path = std::string(argv[1]) + "/" + table.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(table.bytes.data()),
                  static_cast<std::streamsize>(table.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "greetingstables: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
