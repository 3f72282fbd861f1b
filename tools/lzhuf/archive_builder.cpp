#include "tools/lzhuf/archive_builder.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "tools/lzhuf/lzhuf_encoder.h"

namespace retrace::finale_archive {
namespace {

void store_32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> pack_member(std::span<const uint8_t> text) {
    std::vector<uint8_t> member(MEMBER_HEADER_SIZE, 0);
    std::copy(ARCHIVE_MAGIC.begin(), ARCHIVE_MAGIC.end(), member.begin());
    member[ARCHIVE_MAGIC.size()] = MAGIC_TERMINATOR;
    const std::vector<uint8_t> stream = lzhuf::encode_lzhuf(text);
    member.insert(member.end(), stream.begin(), stream.end());
    return member;
}

std::vector<uint8_t> build_archive(const MemberTexts& texts) {
    std::vector<uint8_t> archive(DIRECTORY_SIZE, 0);
    for (uint16_t index = 0; index < MEMBER_COUNT; ++index) {
        const std::vector<uint8_t> member = pack_member(texts[index]);
        uint8_t* entry = archive.data() + ARCHIVE_ENTRY_SIZE * index;
        std::copy(MEMBER_NAMES[index].begin(), MEMBER_NAMES[index].end(), entry);
        store_32(entry + ENTRY_OFFSET_FIELD, static_cast<uint32_t>(archive.size()));
        store_32(entry + ENTRY_LENGTH_FIELD, static_cast<uint32_t>(member.size()));
        archive.insert(archive.end(), member.begin(), member.end());
    }
    return archive;
}

size_t find_archive_base_cell(std::span<const uint8_t> executable) {
    constexpr auto marker = archive_base_marker();
    const auto marker_at = [&](auto from) {
        return std::search(from, executable.end(), marker.begin(), marker.end());
    };
    const auto first = marker_at(executable.begin());
    if (first == executable.end()) {
        throw ArchiveError(
            "no archive-base cell: the program does not contain finale's archive reader");
    }
    if (marker_at(first + 1) != executable.end()) {
        throw ArchiveError("the archive-base marker occurs more than once");
    }
    const auto cell = static_cast<size_t>(first - executable.begin());
    if (executable.size() - cell < sizeof(ArchiveBaseCell)) {
        throw ArchiveError("the archive-base cell is cut off at the end of the file");
    }
    return cell;
}

std::vector<uint8_t> append_archive(std::span<const uint8_t> executable,
                                    std::span<const uint8_t> archive) {
    if (executable.size() > std::numeric_limits<uint32_t>::max() - archive.size()) {
        throw ArchiveError("the program file would exceed 4 GB");
    }
    std::vector<uint8_t> file(executable.begin(), executable.end());
    store_32(file.data() + find_archive_base_cell(executable) + offsetof(ArchiveBaseCell, value),
             static_cast<uint32_t>(executable.size()));
    file.insert(file.end(), archive.begin(), archive.end());
    return file;
}

}  // namespace retrace::finale_archive
