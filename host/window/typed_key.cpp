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
    const uint8_t held =
        ((modifiers & KMOD_CTRL) ? MODIFIER_CTRL : 0) | ((modifiers & KMOD_ALT) ? MODIFIER_ALT : 0);
    // Shift with a key that has no shifted character (Shift+1 on a key without one) types the
    // key alone.
    for (const uint8_t shift :
         {(modifiers & KMOD_SHIFT) ? MODIFIER_SHIFT : uint8_t{0}, uint8_t{0}}) {
        const KeyStroke stroke{*code, static_cast<uint8_t>(held | shift)};
        if (key_name(stroke)) return stroke;
    }
    return std::nullopt;
}

}  // namespace retrace
