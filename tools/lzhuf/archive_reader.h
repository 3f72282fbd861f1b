// Reads the archive of a built finale program file on the host: its directory, and any member
// decoded with the checks of the lzhuf command.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/lzhuf/archive_builder.h"

namespace retrace::finale_archive {

struct MemberInfo {
    std::string name;
    uint32_t offset = 0;  // from the start of the directory
    uint32_t length = 0;  // header included
    // Why the program skips the member, as its directory entry leads to no archive magic
    // ("lies outside the file", "has no archive magic"); empty for a member it decodes.
    std::string bad;
    uint32_t decoded_size = 0;  // the stream's size field; 0 for a bad member
};

class ArchiveReader {
  public:
    // Throws ArchiveError when the file has no archive-base cell, no archive appended or its
    // directory lies outside the file. A bad directory entry only makes its member bad.
    explicit ArchiveReader(std::span<const uint8_t> program_file);

    uint32_t archive_base() const { return archive_base_; }
    const std::vector<MemberInfo>& members() const { return members_; }
    // Member `index` decoded; throws ArchiveError for a bad member, lzhuf::StreamError when
    // its stream is bad.
    std::vector<uint8_t> extract(uint16_t index) const;

  private:
    // From the member's start to its length's end, or to the file's end when the length runs
    // past it or cannot hold the header: the program reads on regardless of the length.
    std::span<const uint8_t> member_bytes(const MemberInfo& member) const;

    std::span<const uint8_t> file_;
    uint32_t archive_base_ = 0;
    std::vector<MemberInfo> members_;
};

}  // namespace retrace::finale_archive
