// The archive behind finale's own program file: a directory of four LZHUF-packed members,
// each unpacked straight into the place the driver gives.
#pragma once

#include <cstdint>
#include <span>

#include "finale/archive_layout.h"
#include "finale/lzhuf_decoder.h"
#include "platform/machine.h"

namespace retrace {

using finale_archive::MEMBER_MODULE;
using finale_archive::MEMBER_PALETTE;
using finale_archive::MEMBER_PICTURE;
using finale_archive::MEMBER_TABLES;

// The length of the executable part of the program file, set by the build step.
uint32_t built_archive_base();

class Archive {
  public:
    // Reads the archive at the program's own ARCHIVE_BASE.
    explicit Archive(Machine& machine);
    // Reads an archive that starts at `archive_base` (a program file built another way).
    Archive(Machine& machine, uint32_t archive_base);

    // Unpacks member `index` of "finale.exe" on the machine's drive into `destination`, with
    // the loading flicker on colour 0. Never writes past the end of `destination`. A member
    // without the magic is skipped and leaves `destination` as it was. Throws
    // std::runtime_error when "finale.exe" cannot be opened.
    void extract_member(uint16_t index, std::span<uint8_t> destination);

    // Counts loading_flicker calls over all members; wraps.
    uint16_t flicker_counter = 0;

  private:
    class ProgramFileInput;
    void decode_member(ProgramFileInput& file, std::span<uint8_t> destination);

    Machine& machine_;
    const uint32_t archive_base_;
    lzhuf::LzhufDecoder decoder_;
};

}  // namespace retrace
