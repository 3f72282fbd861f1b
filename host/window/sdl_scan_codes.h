// The PC keyboard's set-1 make codes for the keys of the host keyboard, by physical position.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <optional>

namespace retrace {

// The make code of the key (the break code adds SCAN_RELEASE); nullopt for keys a PC/AT
// keyboard does not have. Keys that the AT keyboard sends with an E0 prefix (the grey arrows,
// Home, right Ctrl...) give their one-byte code, as the keypad keys they duplicate do.
std::optional<uint8_t> set1_make_code(SDL_Scancode key);

}  // namespace retrace
