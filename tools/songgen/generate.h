// From a parsed song to module bytes: synthesise every instrument, then write the module.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/songgen/song.h"

namespace retrace::songgen {

std::vector<uint8_t> generate_module(const Song& song);

}  // namespace retrace::songgen
