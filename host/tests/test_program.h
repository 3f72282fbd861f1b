// Small programs for the host's end-to-end tests, written like the demo's programs: they set
// mode 0x13, hook the timer to play a sample ramp through the Sound Blaster (or the Covox when
// there is none), change a colour every frame, and end through DOS, restoring what they changed.
#pragma once

#include <vector>

#include "platform/program.h"

namespace retrace::testing {

// Runs until a key waits in the BIOS buffer (left there), then restores the timer and text
// mode and terminates.
extern const ProgramInfo UNTIL_KEY;
// Like UNTIL_KEY, but leaves its timer handler in vector 8 and the timer fast.
extern const ProgramInfo LEAVES_TIMER_HOOKED;
// Fails with a run-time error after a few frames.
extern const ProgramInfo FAILS;
// Asks the window to close after a few frames, as a user clicking its close button does.
extern const ProgramInfo CLOSES_WINDOW;
// Sends its own process SIGINT after a few frames, as Ctrl-C on the terminal does.
extern const ProgramInfo PRESSES_CTRL_C;
// Like UNTIL_KEY, but after a few frames sends the window what a user's keyboard would:
// Alt+Enter, then Shift+Q.
extern const ProgramInfo TYPES_IN_WINDOW;

// A user at the window: once the run's virtual time reaches `at` seconds, the keys go to the
// window, each pressed and released, with its modifiers (SDL's) held. Actions go in order, each
// once and one a frame at most, so that an action after a seek back acts in the new run.
struct UserKey {
    int scancode;   // SDL_Scancode
    int modifiers;  // SDL_Keymod
};
struct UserAction {
    double at;
    std::vector<UserKey> keys;
};
void set_user_actions(std::vector<UserAction> actions);
// Like UNTIL_KEY, but sends the user's actions to the window.
extern const ProgramInfo ACTS_IN_WINDOW;

// The colour of DAC entry 1 during frame n (0-based) of these programs: every frame differs from
// the one before.
constexpr uint8_t frame_red(uint64_t n) {
    return static_cast<uint8_t>(n % 64);
}

}  // namespace retrace::testing
