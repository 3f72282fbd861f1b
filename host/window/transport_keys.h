// The keys of the window that move about in a run instead of reaching the PC: pause, step,
// seek, back to the start, saving the frame, and how the run is shown (the inspector's panel,
// the look). Plain keys belong to the program (zoomer ends
// on any key), so each comes with Ctrl, or is the Pause key, which no program here reads.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/clock.h"

namespace retrace {

// The page's buttons send these by number (host/web/page/controls.js): new ones go last.
enum class Transport {
    PAUSE,  // pause or resume
    FRAME_BACK,
    FRAME_FORWARD,
    BACK_5S,
    FORWARD_5S,
    BACK_30S,
    FORWARD_30S,
    TO_START,
    SAVE_FRAME,
    TOGGLE_PANEL,
    CYCLE_LOOK,  // sharp, crt, sharp...
};

std::optional<Transport> transport_for(SDL_Scancode key, Uint16 modifiers);

// Holding a step or seek key repeats it; pause and saving the frame act once a press.
bool repeats_when_held(Transport transport);

// Where a seek by `transport` leads from `from`: 5 or 30 seconds either way (not before the
// start), or the start; nullopt for the moves that are no seek.
std::optional<Tick> seek_target(Transport transport, Tick from);

// The keys, a line each, for --help.
extern const char* const TRANSPORT_HELP;
// What the window's title says when it opens and while paused.
extern const char* const TRANSPORT_HINT;

}  // namespace retrace
