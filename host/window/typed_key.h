// A key pressed on the host keyboard as the key stroke the PC receives: the key with Shift, Ctrl
// and Alt as held, pressed now and released a moment later as a key script types it, so that the
// key log replays it exactly. Shift, Ctrl and Alt on their own type nothing.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/keymap.h"

namespace retrace {

// nullopt for a key the key script has no name for.
std::optional<KeyStroke> typed_key(SDL_Scancode key, Uint16 modifiers);

}  // namespace retrace
