// The committed PlayerTables and a helper to step the sequencer in the player's tests.
#pragma once

#include "embedded/player_tables.h"
#include "player/player_engine.h"
#include "player/tests/test_module.h"

namespace retrace::testing {

inline std::span<const uint8_t, PLAYER_TABLES_SIZE> player_tables() {
    return embedded::player_tables().first<PLAYER_TABLES_SIZE>();
}

// An engine over `module`, set up as the programs do.
inline PlayerEngine started_engine(const TestModule& module) {
    PlayerEngine engine(player_tables(), module.bytes());
    engine.set_mix_rate(MIX_RATE);
    engine.init_module();
    return engine;
}

}  // namespace retrace::testing
