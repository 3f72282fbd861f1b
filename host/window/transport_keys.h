// The keys of the window that move about in a run instead of reaching the PC: pause, step,
// seek, back to the start, saving the frame, and how the run is shown (the inspector's panel,
// the look). Plain keys belong to the program (zoomer ends
// on any key), so each comes with Ctrl, or is the Pause key, which no program here reads.
#pragma once

#include <SDL.h>

#include <optional>

namespace retrace {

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

// The keys, a line each, for --help.
extern const char* const TRANSPORT_HELP;
// What the window's title says when it opens and while paused.
extern const char* const TRANSPORT_HINT;

}  // namespace retrace
