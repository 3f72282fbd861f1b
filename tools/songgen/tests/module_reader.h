// Reads an STM module's bytes back into records, so that the tests check the files themselves.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/songgen/song.h"

namespace retrace::songgen::testing {

struct InstrumentRecord {
    std::string name;
    uint16_t paragraph;
    uint16_t length;
    uint16_t loop_start;
    uint16_t loop_end;
    uint8_t default_volume;
    uint16_t c3_speed;
    std::span<const uint8_t> record;  // all 32 bytes
    std::span<const uint8_t> points;  // the sample data where the record's position says
};

struct ModuleView {
    std::span<const uint8_t> header;            // the first 48 bytes
    std::vector<InstrumentRecord> instruments;  // all 31
    std::vector<uint8_t> order_list;            // all 128 entries
    Song song;  // patterns and the order up to the end marker; instruments left empty
};

// The view points into `bytes`, which must outlive it.
ModuleView read_module(std::span<const uint8_t> bytes);
ModuleView read_module(std::vector<uint8_t>&& bytes) = delete;
Cell decode_cell(std::span<const uint8_t, 4> bytes);
std::vector<uint8_t> read_file(const std::string& path);

}  // namespace retrace::songgen::testing
