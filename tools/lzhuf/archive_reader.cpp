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
        if (member.offset > archive.size() || archive.size() - member.offset < member.length) {
            throw ArchiveError("member " + std::to_string(index) + " (" + member.name +
                               ") lies outside the file");
        }
        const std::span<const uint8_t> bytes = member_bytes(member);
        member.has_magic = bytes.size() >= MEMBER_HEADER_SIZE &&
                           std::equal(ARCHIVE_MAGIC.begin(), ARCHIVE_MAGIC.end(), bytes.begin());
        if (member.has_magic && bytes.size() >= MEMBER_HEADER_SIZE + 4) {
            member.decoded_size = load_32(bytes.data() + MEMBER_HEADER_SIZE);
        }
        members_.push_back(member);
    }
}

std::span<const uint8_t> ArchiveReader::member_bytes(const MemberInfo& member) const {
    return file_.subspan(archive_base_ + member.offset, member.length);
}

std::vector<uint8_t> ArchiveReader::extract(uint16_t index) const {
    const MemberInfo& member = members_.at(index);
    if (!member.has_magic) {
        throw ArchiveError("member " + std::to_string(index) + " (" + member.name +
                           ") has no archive magic");
    }
    return lzhuf::decode_lzhuf(member_bytes(member).subspan(MEMBER_HEADER_SIZE));
}

}  // namespace retrace::finale_archive
