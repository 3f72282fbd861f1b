// Small PNG previews of the greetings assets for the README.
#pragma once

#include <string>
#include <vector>

#include "tools/greetingsgen/greetings_assets.h"

namespace retrace::greetingsgen {

// Writes greetings-title.png (as shown), greetings-tall-picture.png (line pairs averaged, which
// is about the shape the wide pixels of the tweaked mode give it, in its 16 greys) and
// greetings-font.png (the 256 glyphs, 16 a row, twice the size) into `dir`. Throws
// std::runtime_error when a file cannot be written.
void write_previews(const std::vector<AssetFile>& assets, const std::string& dir);

}  // namespace retrace::greetingsgen
