/*
 * Checks the committed zoomer picture in two ways: layout_error must report nothing for it, and a
 * fresh run of the generator must match it byte for byte.
 */
#include "tools/pcxgen/zoomer_picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "zoomer/pcx_layout.h"

namespace retrace::pcx {
namespace {

std::vector<uint8_t> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened yields an empty vector.
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ZoomerPicture, CommittedFileHasTheLayout) {
    EXPECT_EQ(layout_error(read_file(ZOOMER_ASSET)), "");
}

TEST(ZoomerPicture, GeneratorReproducesTheCommittedFileByteForByte) {
    EXPECT_TRUE(pcxgen::zoomer_picture_file() == read_file(ZOOMER_ASSET))
        << "assets/zoomer.pcx differs from what pcxgen makes: rebuild the zoomer_picture_asset "
           "target and commit the file";
}

}  // namespace
}  // namespace retrace::pcx
