// Makes the assets of the greetings part from the sources in their folder.
//   greetingsgen ASSET_DIR [PREVIEW_DIR]  writes them (and the README's previews)
//   greetingsgen --check ASSET_DIR        fails when a committed asset is not what it gives
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetio/asset_file.h"
#include "tools/greetingsgen/greetings_assets.h"
#include "tools/greetingsgen/preview.h"

using retrace::greetingsgen::AssetFile;

namespace {

int check(const std::string& dir, const std::vector<AssetFile>& assets) {
    int stale = 0;
    for (const AssetFile& asset : assets) {
        if (!retrace::assetio::file_matches(dir + "/" + asset.name, asset.bytes)) {
            std::fprintf(stderr,
                         "greetingsgen: %s/%s is out of date; rebuild the greetings_assets target "
                         "and commit it\n",
                         dir.c_str(), asset.name.c_str());
            ++stale;
        }
    }
    return stale == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool checking = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (!checking && (argc < 2 || argc > 3 || argv[1][0] == '-')) {
        std::fprintf(stderr,
                     "usage: greetingsgen ASSET_DIR [PREVIEW_DIR] | greetingsgen --check "
                     "ASSET_DIR\n");
        return 2;
    }
    const std::string dir = argv[checking ? 2 : 1];
    try {
        const std::vector<AssetFile> assets = retrace::greetingsgen::make_greetings_assets(dir);
        if (checking) return check(dir, assets);
        for (const AssetFile& asset : assets) {
            retrace::assetio::write_bytes(dir + "/" + asset.name, asset.bytes);
        }
        if (argc == 3) retrace::greetingsgen::write_previews(assets, argv[2]);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "greetingsgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
