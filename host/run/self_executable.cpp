#include "host/run/self_executable.h"

#include <fstream>
#include <stdexcept>

namespace retrace {

std::vector<uint8_t> read_own_executable() {
    const char* const path = "/proc/self/exe";
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (size < 0 || !file.seekg(0) ||
        !file.read(reinterpret_cast<char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()))) {
        throw std::runtime_error("cannot read the program's own file (" + std::string(path) + ")");
    }
    return bytes;
}

}  // namespace retrace
