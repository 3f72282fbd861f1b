// The module player on the virtual PC: PlayerEngine plus the sound device and the timer
// interrupt that mixes one sample per expiry and drives the sequencer.
//
// A program constructs it with the machine, where PlayerTables lie and where the module
// lies, then calls detect_sound_device, set_mix_rate and init_module (any order),
// install_mixer, and remove_mixer on the way out. While installed, all player state is
// written inside mixer_interrupt; the foreground reads only state.order_position.
#pragma once

#include "platform/machine.h"
#include "player/player_engine.h"

namespace retrace {

class Player : public PlayerEngine {
  public:
    Player(Machine& machine, std::span<const uint8_t, PLAYER_TABLES_SIZE> tables,
           std::span<const uint8_t> module);
    // The timer vector holds this object's address while the mixer is installed.
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player();

    void detect_sound_device();
    // While the mixer is installed the machine's observers can read music_status.
    void install_mixer();
    void remove_mixer();
    // The IRQ0 handler: one output sample, and a sequencer tick when the tick's samples are done.
    void mixer_interrupt();

    SoundOutput sound_output;

  private:
    void withdraw_music_status();

    Machine& machine_;
};

}  // namespace retrace
