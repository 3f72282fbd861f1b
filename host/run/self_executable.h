// The bytes of the running executable: the program's own file on the virtual drive (finale
// reads the archive appended to it).
#pragma once

#include <cstdint>
#include <vector>

namespace retrace {

// Throws std::runtime_error when the file cannot be read.
std::vector<uint8_t> read_own_executable();

}  // namespace retrace
