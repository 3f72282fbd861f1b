// archive_probe TABLES PICTURE MODULE PALETTE: run from its packed file, extracts each member of
// its own archive through the virtual drive, at the archive base the build step set, into a
// buffer of the asset's size followed by guard bytes, and checks the bytes and the guard.
// Prints one line per member; the status is 1 when any member differs.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "finale/archive.h"
#include "platform/host/self_executable.h"
#include "tools/lzhuf/host_files.h"

namespace {

constexpr size_t GUARD_SIZE = 64;
constexpr uint8_t GUARD = 0xEE;

}  // namespace

int main(int argc, char** argv) {
    using namespace retrace;
    if (argc != 1 + finale_archive::MEMBER_COUNT) {
        std::fprintf(stderr, "usage: archive_probe TABLES PICTURE MODULE PALETTE\n");
        return 2;
    }
    const std::vector<uint8_t> own_file = read_own_executable();
    Machine machine({.program_dos_name = "FINALE.EXE", .program_file = own_file});
    Archive archive(machine);
    int status = 0;
    for (uint16_t index = 0; index < finale_archive::MEMBER_COUNT; ++index) {
        const std::vector<uint8_t> asset = lzhuf::read_host_file(argv[1 + index]);
        std::vector<uint8_t> buffer(asset.size() + GUARD_SIZE, GUARD);
        archive.extract_member(index, buffer);
        const bool same = std::equal(asset.begin(), asset.end(), buffer.begin()) &&
                          std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(asset.size()),
                                      buffer.end(), [](uint8_t b) { return b == GUARD; });
        std::printf("member %u (%s): %zu bytes %s\n", index,
                    finale_archive::MEMBER_NAMES[index].data(), asset.size(),
                    same ? "as the asset" : "DIFFER from the asset");
        if (!same) status = 1;
    }
    std::printf("archive base %u, flicker count %u\n", built_archive_base(),
                archive.flicker_counter);
    return status;
}
