#include "tools/lzhuf/archive_reader.h"

#include <algorithm>

#include "tools/lzhuf/stream_decode.h"

namespace retrace::finale_archive {
namespace {

uint32_t load_32(const uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

ArchiveReader::ArchiveReader(std::span<const uint8_t> program_file) : file_(program_file) {
    archive_base_ =
        load_32(file_.data() + find_archive_base_cell(file_) + offsetof(ArchiveBaseCell, value));
    // The build step sets the cell to the executable's length, behind which it appends the
    // archive; a program never built so keeps 0 there.
    if (archive_base_ == 0 || archive_base_ == file_.size()) {
        throw ArchiveError("no archive appended to this program file");
    }
    if (archive_base_ > file_.size() || file_.size() - archive_base_ < DIRECTORY_SIZE) {
        throw ArchiveError("no archive directory at offset " + std::to_string(archive_base_) +
                           " of a " + std::to_string(file_.size()) + "-byte file");
    }
    const std::span<const uint8_t> archive = file_.subspan(archive_base_);
    for (uint16_t index = 0; index < MEMBER_COUNT; ++index) {
        const uint8_t* entry = archive.data() + ARCHIVE_ENTRY_SIZE * index;
        MemberInfo member;
        const auto* name_end = std::find(entry, entry + ENTRY_NAME_SIZE, 0);
        member.name.assign(entry, name_end);
        member.offset = load_32(entry + ENTRY_OFFSET_FIELD);
        member.length = load_32(entry + ENTRY_LENGTH_FIELD);
        if (member.offset >= archive.size()) {
            member.bad = "lies outside the file";
        } else if (const std::span<const uint8_t> to_end = archive.subspan(member.offset);
                   to_end.size() < MEMBER_HEADER_SIZE ||
                   !std::equal(ARCHIVE_MAGIC.begin(), ARCHIVE_MAGIC.end(), to_end.begin())) {
            member.bad = "has no archive magic";
        } else if (to_end.size() >= MEMBER_HEADER_SIZE + 4) {
            member.decoded_size = load_32(to_end.data() + MEMBER_HEADER_SIZE);
        }
        members_.push_back(member);
    }
}

std::span<const uint8_t> ArchiveReader::member_bytes(const MemberInfo& member) const {
    const std::span<const uint8_t> to_end = file_.subspan(archive_base_ + member.offset);
    return member.length >= MEMBER_HEADER_SIZE
               ? to_end.first(std::min<size_t>(member.length, to_end.size()))
               : to_end;
}

std::vector<uint8_t> ArchiveReader::extract(uint16_t index) const {
    const MemberInfo& member = members_.at(index);
    if (!member.bad.empty()) {
        throw ArchiveError("member " + std::to_string(index) + " (" + member.name + ") " +
                           member.bad + ": the program skips it");
    }
    return lzhuf::decode_lzhuf(member_bytes(member).subspan(MEMBER_HEADER_SIZE));
}

}  // namespace retrace::finale_archive
