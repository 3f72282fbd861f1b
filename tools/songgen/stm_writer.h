// Writes a song and its samples as a Scream Tracker 2 module (STM), in the layout the player
// reads (player/stm_format.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/songgen/sample.h"
#include "tools/songgen/song.h"
#include "tools/songgen/song_error.h"

namespace retrace::songgen {

constexpr uint16_t C3_SPEED = 8448;
constexpr uint8_t HEADER_TEMPO = 0x60;
constexpr uint8_t GLOBAL_VOLUME = 64;

// `samples[i]` belongs to instrument i + 1. Throws SongError for a sample longer than 65,535.
std::vector<uint8_t> write_module(const Song& song, std::span<const Sample> samples);

// The four bytes of a pattern cell: note, instrument and volume bits, volume bits and command,
// parameter.
std::array<uint8_t, 4> encode_cell(const Cell& cell);

}  // namespace retrace::songgen
