// The committed PlayerTables and helpers to step the sequencer, or run the whole player on a
// machine, in the player's tests.
#pragma once

#include <vector>

#include "embedded/player_tables.h"
#include "platform/machine.h"
#include "player/player.h"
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

// Records every byte that reaches a DAC.
struct SoundLog : MachineObserver {
    void on_sound_byte(Tick, uint8_t value) override { bytes.push_back(value); }
    std::vector<uint8_t> bytes;
};

inline MachineConfig fitted_with(SoundHardware sound) {
    MachineConfig config;
    config.sound = sound;
    return config;
}

// A player set up on a machine with the given sound hardware, as a program sets it up.
struct PlayerOnMachine {
    PlayerOnMachine(SoundHardware sound, std::span<const uint8_t> module)
        : machine(fitted_with(sound)), player(machine, player_tables(), module) {
        machine.set_observer(&log);
        player.detect_sound_device();
        player.set_mix_rate(MIX_RATE);
        player.init_module();
    }
    Machine machine;
    SoundLog log;
    Player player;
};

}  // namespace retrace::testing
