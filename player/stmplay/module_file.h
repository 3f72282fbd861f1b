// Reads the user's STM file into the buffer that the player plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace retrace {

enum class HeaderCheck { MODULE_ONLY, ANY_FILE };

// The bytes of the file, up to the last one the player can reach; the rest would never sound.
// Throws std::runtime_error with a one-line message when the file cannot be read, is too short
// to hold the header, the instrument records and the order list, or (MODULE_ONLY) its header
// is not an STM module's. Whatever else it holds plays: the player reads nothing outside the
// buffer.
std::vector<uint8_t> read_module_file(const std::string& path, HeaderCheck check);

}  // namespace retrace
