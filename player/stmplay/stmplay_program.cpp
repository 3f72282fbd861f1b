#include "player/stmplay/stmplay_program.h"

#include "embedded/player_tables.h"

namespace retrace {

StmPlayProgram::StmPlayProgram(Machine& machine, std::span<const uint8_t> module)
    : machine_(machine),
      player_(machine, embedded::player_tables().first<PLAYER_TABLES_SIZE>(), module) {}

void StmPlayProgram::run() {
    player_.detect_sound_device();
    player_.set_mix_rate(MIX_RATE);
    player_.init_module();
    player_.install_mixer();
    machine_.bios().read_key();  // the music plays in the timer interrupt meanwhile
    player_.remove_mixer();
    machine_.dos().terminate(0);
}

}  // namespace retrace
