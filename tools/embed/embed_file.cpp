// Turns a binary file into a C++ source and header so that a program carries the bytes in its
// own image: embed_file INPUT OUTPUT_DIR SYMBOL.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: embed_file INPUT OUTPUT_DIR SYMBOL\n");
        return 2;
    }
    const std::string input = argv[1], dir = argv[2], symbol = argv[3];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "embed_file: cannot read %s\n", input.c_str());
        return 1;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};

    std::ofstream header(dir + "/" + symbol + ".h");
    header << "#pragma once\n#include <cstdint>\n#include <span>\n"
           << "namespace retrace::embedded {\nstd::span<const uint8_t> " << symbol << "();\n}\n";

    std::ofstream source(dir + "/" + symbol + ".cpp");
    source << "#include \"embedded/" << symbol << ".h\"\nnamespace retrace::embedded {\n"
           << "alignas(16) static const uint8_t bytes[" << (bytes.empty() ? 1 : bytes.size())
           << "] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        source << (i % 24 == 0 ? "\n" : "") << static_cast<int>(bytes[i]) << ',';
    }
    source << "};\nstd::span<const uint8_t> " << symbol << "() { return {bytes, " << bytes.size()
           << "}; }\n}\n";
    if (!header || !source) {
        std::fprintf(stderr, "embed_file: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
