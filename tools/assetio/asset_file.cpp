#include "tools/assetio/asset_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace retrace::assetio {

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetFileError("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const std::string& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw AssetFileError("cannot write " + path);
}

bool file_matches(const std::string& path, std::span<const uint8_t> bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> existing{std::istreambuf_iterator<char>(in), {}};
    return std::ranges::equal(existing, bytes);
}

}  // namespace retrace::assetio
