// What stmplay reads of an STM file's header before it plays it: whether the file is a module
// at all, and the song's title.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace retrace {

// Why the file is not an STM module, or nullopt when it is one: its header carries the 8-byte
// tag of a tracker or converter that wrote STM files, the 0x1A mark and file type 2 (a module;
// type 1 is a song without samples). `file` holds at least the header.
std::optional<std::string> not_a_module_because(std::span<const uint8_t> file);

// The song's name from the header: up to the first NUL, with other control characters and
// bytes past ASCII shown as '?', without trailing spaces.
std::string song_title(std::span<const uint8_t> file);

}  // namespace retrace
