// finale: asks whether the machine is fast enough for music, unpacks its data from the archive
// behind its own program file, plays the module when the answer was yes and rolls the closing
// picture up the screen until the effect ends or Escape is pressed; then puts the machine back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "finale/closing_effect.h"
#include "platform/interrupt_handler.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "player/player.h"

namespace retrace {

class Finale {
  public:
    // DOS function 09h prints up to the '$'; no line break follows the question.
    static constexpr char QUESTION_TEXT[] = "Is your computer fast enough\r\nto handle a music? $";
    // Room for any module the archive may carry: the song asset is checked against it.
    static constexpr size_t MODULE_BUFFER_SIZE = 131072;

    explicit Finale(Machine& machine);
    // The player holds this object's buffers, and vector 9 this object's address.
    Finale(const Finale&) = delete;
    Finale& operator=(const Finale&) = delete;

    // The main sequence; ends through DOS terminate.
    [[noreturn]] void run();
    // IRQ1: Escape ends the effect; every key is taken and none is passed on to the BIOS.
    void keyboard_isr();

    uint8_t music_enabled = 1;
    InterruptHandler saved_keyboard_vector;
    std::array<uint8_t, PLAYER_TABLES_SIZE> player_tables{};
    // Zeros when the module is not loaded: the player is set up over them but never started.
    std::array<uint8_t, MODULE_BUFFER_SIZE> module_buffer{};
    Player player;
    ClosingEffect effect;

  private:
    Machine& machine_;
};

// The program entry: finale, with its buffers taken once at start.
void run_finale(Machine& machine);
// How the host knows the program: its names, entry and --help lines.
extern const ProgramInfo FINALE_PROGRAM;

}  // namespace retrace
