#include "player/stmplay/module_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "player/stm_format.h"
#include "player/stmplay/stm_header.h"

namespace retrace {
namespace {

// The furthest the player reaches: the last of 31 samples, each at most 65,535 bytes on a
// 16-byte boundary, behind 255 patterns, read at 16-bit positions.
constexpr size_t MAX_REACH = PATTERNS_OFFSET + 255 * PATTERN_SIZE + INSTRUMENT_COUNT * 65'536;
constexpr size_t READ_CHUNK = 1 << 16;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::runtime_error read_error(const std::string& path) {
    return std::runtime_error("cannot read '" + path + "': " + std::strerror(errno));
}

}  // namespace

std::vector<uint8_t> read_module_file(const std::string& path, HeaderCheck check) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw read_error(path);

    std::vector<uint8_t> bytes;
    while (bytes.size() < MAX_REACH) {
        const size_t old_size = bytes.size();
        bytes.resize(std::min(old_size + READ_CHUNK, MAX_REACH));
        const size_t got =
            std::fread(bytes.data() + old_size, 1, bytes.size() - old_size, file.get());
        bytes.resize(old_size + got);
        if (got == 0) break;
    }
    if (std::ferror(file.get())) throw read_error(path);

    if (bytes.size() < PATTERNS_OFFSET) {
        throw std::runtime_error("'" + path + "' is not an STM module: " +
                                 std::to_string(bytes.size()) + " bytes, fewer than the " +
                                 std::to_string(PATTERNS_OFFSET) + " of its header and order list");
    }
    if (check == HeaderCheck::MODULE_ONLY) {
        if (const auto why = not_a_module_because(bytes)) {
            throw std::runtime_error("'" + path + "' is not an STM module: " + *why +
                                     " (--force plays it anyway)");
        }
    }
    return bytes;
}

}  // namespace retrace
