// finale_pack EXECUTABLE TABLES PICTURE MODULE PALETTE OUT: the build step that makes the
// finale program file. OUT is EXECUTABLE with its archive-base cell set to its length, then
// the archive of the four members, each packed with the LZHUF encoder. A member of the wrong
// size stops the build with one line.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "finale/asset_formats.h"
#include "player/player_tables.h"
#include "tools/lzhuf/archive_builder.h"
#include "tools/lzhuf/host_files.h"

namespace {

using namespace retrace;

constexpr int MEMBER_ARGUMENTS = 2;  // after the program name and EXECUTABLE
// The decoded size each member must have; 0 where any size will do (the module).
constexpr size_t EXPECTED_SIZES[finale_archive::MEMBER_COUNT] = {
    PLAYER_TABLES_SIZE, finale_format::PICTURE_SIZE, 0, finale_format::PALETTE_SIZE};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 + finale_archive::MEMBER_COUNT) {
        std::fprintf(stderr, "usage: finale_pack EXECUTABLE TABLES PICTURE MODULE PALETTE OUT\n");
        return 2;
    }
    try {
        const std::vector<uint8_t> executable = lzhuf::read_host_file(argv[1]);
        std::vector<std::vector<uint8_t>> members;
        finale_archive::MemberTexts texts;
        for (uint16_t index = 0; index < finale_archive::MEMBER_COUNT; ++index) {
            const std::string path = argv[MEMBER_ARGUMENTS + index];
            members.push_back(lzhuf::read_host_file(path));
            if (EXPECTED_SIZES[index] != 0 && members.back().size() != EXPECTED_SIZES[index]) {
                throw std::runtime_error(path + " holds " + std::to_string(members.back().size()) +
                                         " bytes, not " + std::to_string(EXPECTED_SIZES[index]));
            }
        }
        for (uint16_t index = 0; index < finale_archive::MEMBER_COUNT; ++index) {
            texts[index] = members[index];
        }
        const std::vector<uint8_t> archive = finale_archive::build_archive(texts);
        const std::string output = argv[argc - 1];
        lzhuf::write_host_file(output, finale_archive::append_archive(executable, archive));
        // Runnable like the executable it was made from.
        std::filesystem::permissions(output, std::filesystem::status(argv[1]).permissions());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "finale_pack: %s\n", error.what());
        return 1;
    }
    return 0;
}
