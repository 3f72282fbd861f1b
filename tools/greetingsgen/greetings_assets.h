// Every asset of the greetings part, made from the readable sources in its asset folder.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace retrace::greetingsgen {

// A source that cannot be read or is malformed; the message names the file.
class AssetSourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct AssetFile {
    std::string name;  // file name inside the asset folder
    std::vector<uint8_t> bytes;
};

// Reads font8x8.txt and scroll_text.txt from `asset_dir` and returns font8x8.bin,
// scroll_text.bin, title.bin, title_palette.bin and tall_picture.raw.
std::vector<AssetFile> make_greetings_assets(const std::string& asset_dir);

}  // namespace retrace::greetingsgen
