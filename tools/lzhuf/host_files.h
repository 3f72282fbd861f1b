// Whole files in and out for the lzhuf tools; a failure throws std::runtime_error with a
// one-line message that names the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace retrace::lzhuf {

std::vector<uint8_t> read_host_file(const std::string& path);
void write_host_file(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace retrace::lzhuf
