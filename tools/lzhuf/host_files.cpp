#include "tools/lzhuf/host_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace retrace::lzhuf {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::runtime_error failure(const char* what, const std::string& path) {
    return std::runtime_error(std::string(what) + ' ' + path + ": " + std::strerror(errno));
}

}  // namespace

std::vector<uint8_t> read_host_file(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw std::runtime_error("cannot read " + path + ": it is a directory");
    }
    const File file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) throw failure("cannot read", path);
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) {
        bytes.insert(bytes.end(), block, block + got);
    }
    if (std::ferror(file.get())) throw failure("cannot read", path);
    return bytes;
}

void write_host_file(const std::string& path, std::span<const uint8_t> bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw failure("cannot write", path);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) throw failure("cannot write", path);
}

}  // namespace retrace::lzhuf
