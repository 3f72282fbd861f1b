// The files that the finale's tests run the program over.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/lzhuf/archive_reader.h"

namespace retrace::test {

inline std::vector<uint8_t> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The archive of the built finale program file, cut from its base: the archive-base cell of this
// test program was never set and reads 0, so the program run here finds the real members where
// it looks.
inline const std::vector<uint8_t>& finale_archive_file() {
    static const std::vector<uint8_t> bytes = [] {
        const std::vector<uint8_t> program_file = read_file(FINALE_PROGRAM_FILE);
        const uint32_t base = finale_archive::ArchiveReader(program_file).archive_base();
        return std::vector<uint8_t>(program_file.begin() + base, program_file.end());
    }();
    return bytes;
}

}  // namespace retrace::test
