// Reads the user's STM file into the buffer that the player plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace retrace {

// The bytes of the file, up to the last one the player can reach; the rest would never sound.
// Throws std::runtime_error with a one-line message when the file cannot be read or is too
// short to hold the header, the instrument records and the order list. Whatever else it holds
// plays: the player reads nothing outside the buffer.
std::vector<uint8_t> read_module_file(const std::string& path);

}  // namespace retrace
