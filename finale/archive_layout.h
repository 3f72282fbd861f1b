// The layout of the archive behind finale's program file, shared by the program that reads it
// and the tools that build and inspect it. Numbers are stored least significant byte first.
//
//   ARCHIVE_BASE                 the executable's length: the directory follows it directly
//   directory (128 bytes)        4 ArchiveEntry records, members 0 to 3
//   members                      each a MemberHeader and an LZHUF stream, without gaps
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace retrace::finale_archive {

constexpr uint16_t MEMBER_TABLES = 0;
constexpr uint16_t MEMBER_PICTURE = 1;
constexpr uint16_t MEMBER_MODULE = 2;
constexpr uint16_t MEMBER_PALETTE = 3;
constexpr uint16_t MEMBER_COUNT = 4;
// The name field of each member's directory entry.
constexpr std::array<std::string_view, MEMBER_COUNT> MEMBER_NAMES{"modtable.tbl", "theend.bmp",
                                                                  "o.stm", "pcc.col"};

// ArchiveEntry: a NUL-terminated name, then the member's offset from the start of the
// directory and its length, header included.
constexpr size_t ENTRY_NAME_SIZE = 24;
constexpr size_t ENTRY_OFFSET_FIELD = 24;
constexpr size_t ENTRY_LENGTH_FIELD = 28;
constexpr size_t ARCHIVE_ENTRY_SIZE = 32;
constexpr size_t DIRECTORY_SIZE = ARCHIVE_ENTRY_SIZE * MEMBER_COUNT;

// MemberHeader: ARCHIVE_MAGIC, a line feed, 14 zero bytes; the stream follows, starting with its
// 4-byte decoded size. Only the magic is checked.
constexpr std::string_view ARCHIVE_MAGIC = "QWIX's (+00-0-0000000) coder V2.0 !";
constexpr size_t MEMBER_HEADER_SIZE = 50;
constexpr uint8_t MAGIC_TERMINATOR = 0x0A;

// The program carries ARCHIVE_BASE in a 32-bit cell right behind this marker; the build step
// finds the marker in the linked file and stores the file's length in the cell. A function,
// not a constant: debug information would carry a constant's bytes a second time.
constexpr size_t ARCHIVE_BASE_MARKER_SIZE = 16;
constexpr std::array<char, ARCHIVE_BASE_MARKER_SIZE> archive_base_marker() {
    return {'R', 'e', 't', 'r', 'a', 'c', 'e', 'A', 'r', 'c', 'h', 'B', 'a', 's', 'e', '>'};
}
struct ArchiveBaseCell {
    std::array<char, ARCHIVE_BASE_MARKER_SIZE> marker;
    uint32_t value;
};

}  // namespace retrace::finale_archive
