// Writes a song and its samples as a Scream Tracker 2 module (STM), the layout the player reads:
// header, 31 instrument records, a 128-entry order list, the patterns, then the sample data
// with every sample starting on a 16-byte paragraph.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/songgen/sample.h"
#include "tools/songgen/song.h"
#include "tools/songgen/song_error.h"

namespace retrace::songgen {

constexpr size_t HEADER_SIZE = 48;
constexpr size_t INSTRUMENT_RECORD_SIZE = 32;
constexpr size_t ORDER_LIST_OFFSET = 1040;
constexpr size_t ORDER_LIST_SIZE = 128;
constexpr size_t PATTERNS_OFFSET = 1168;
constexpr size_t PATTERN_SIZE = 1024;
constexpr size_t PARAGRAPH = 16;
constexpr uint8_t ORDER_END = 99;
constexpr uint16_t NO_LOOP = 0xFFFF;
constexpr uint16_t C3_SPEED = 8448;
constexpr uint8_t HEADER_TEMPO = 0x60;
constexpr uint8_t GLOBAL_VOLUME = 64;

// `samples[i]` belongs to instrument i + 1. Throws SongError for a sample longer than 65,535.
std::vector<uint8_t> write_module(const Song& song, std::span<const Sample> samples);

// The four bytes of a pattern cell: note, instrument and volume bits, volume bits and command,
// parameter.
std::array<uint8_t, 4> encode_cell(const Cell& cell);

}  // namespace retrace::songgen
