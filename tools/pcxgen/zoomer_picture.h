// The PCX file that assets/zoomer.pcx holds: the sunset scene, reduced to 256 colours.
#pragma once

#include <cstdint>
#include <vector>

namespace retrace::pcxgen {

std::vector<uint8_t> zoomer_picture_file();

}  // namespace retrace::pcxgen
