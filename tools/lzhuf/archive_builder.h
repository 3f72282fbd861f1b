// Builds finale's program file: the linked executable with its archive-base cell set to its
// length, then the directory and the four packed members.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "finale/archive_layout.h"

namespace retrace::finale_archive {

// A program file or archive that cannot be built or read; the message is one line.
struct ArchiveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using MemberTexts = std::array<std::span<const uint8_t>, MEMBER_COUNT>;

// One member: the header, then the text's LZHUF stream.
std::vector<uint8_t> pack_member(std::span<const uint8_t> text);

// The directory and the members, packed from the members' decoded bytes.
std::vector<uint8_t> build_archive(const MemberTexts& texts);

// Where the archive-base cell sits in `executable`: its marker must occur exactly once.
size_t find_archive_base_cell(std::span<const uint8_t> executable);

// `executable` with its archive-base cell set to its length, followed by `archive`.
std::vector<uint8_t> append_archive(std::span<const uint8_t> executable,
                                    std::span<const uint8_t> archive);

}  // namespace retrace::finale_archive
