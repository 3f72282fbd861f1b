// Reading and writing the committed asset files that the generators make, and the check that
// a committed file is still what its generator gives.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace retrace::assetio {

class AssetFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The whole file; throws AssetFileError ("cannot read PATH") when it cannot be opened.
std::vector<uint8_t> read_bytes(const std::string& path);

// Replaces the file; throws AssetFileError ("cannot write PATH") on failure.
void write_bytes(const std::string& path, std::span<const uint8_t> bytes);

// Whether the file exists and holds exactly `bytes`.
bool file_matches(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace retrace::assetio
