// Whether a window manager looks after the window's display. SDL's full screen asks the window
// manager for it; on an X server without one, nobody answers, while SDL takes the window for
// display-sized: the picture is then drawn for a larger window than the one on screen.
#pragma once

#include <SDL.h>

namespace retrace {

// False only on an X server that has no window manager (none announces itself on the root
// window, as every EWMH window manager does); true for other video drivers.
bool has_window_manager(SDL_Window* window);

}  // namespace retrace
