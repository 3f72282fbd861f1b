// From song source text to module bytes: parse, synthesise every instrument, write the module.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/songgen/song.h"

namespace retrace::songgen {

std::vector<uint8_t> generate_module(const Song& song);

}  // namespace retrace::songgen
