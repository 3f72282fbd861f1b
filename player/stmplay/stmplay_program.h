// The player program on the virtual PC. It sets the player up as the demo's parts do, plays
// until a key is pressed (the BIOS key wait), gives the timer back and ends through DOS.
#pragma once

#include <cstdint>
#include <span>

#include "platform/machine.h"
#include "player/player.h"

namespace retrace {

class StmPlayProgram {
  public:
    // The module stays the caller's; it must outlive the program.
    StmPlayProgram(Machine& machine, std::span<const uint8_t> module);

    // Ends by DOS terminate (ProgramTerminated).
    [[noreturn]] void run();

    Player& player() { return player_; }

  private:
    Machine& machine_;
    Player player_;
};

}  // namespace retrace
