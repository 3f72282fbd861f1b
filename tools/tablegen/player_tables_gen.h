// Computes the bytes of PlayerTables from their rules, in integer arithmetic.
#pragma once

#include <array>
#include <cstdint>

#include "player/player_tables.h"

namespace retrace::tablegen {

std::array<uint8_t, PLAYER_TABLES_SIZE> make_player_tables();

}  // namespace retrace::tablegen
