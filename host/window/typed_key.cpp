#include "host/window/typed_key.h"

#include "host/run/key_log.h"
#include "host/window/sdl_scan_codes.h"

namespace retrace {

std::optional<KeyStroke> typed_key(SDL_Scancode key, Uint16 modifiers) {
    const std::optional<uint8_t> code = set1_make_code(key);
    if (!code || *code == SCAN_LEFT_SHIFT || *code == SCAN_RIGHT_SHIFT || *code == SCAN_CTRL ||
        *code == SCAN_ALT) {
        return std::nullopt;
    }
    // Shift with a key that has no shifted character (Shift+Esc) types the key.
    for (const bool shift : {(modifiers & KMOD_SHIFT) != 0, false}) {
        const KeyStroke stroke{*code, shift};
        if (key_name(stroke)) return stroke;
    }
    return std::nullopt;
}

}  // namespace retrace
