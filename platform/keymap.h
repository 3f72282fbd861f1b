// The US keyboard layout: set-1 scan codes, the characters they type and the key words the
// BIOS buffers for them with Shift, Ctrl or Alt held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace retrace {

constexpr uint8_t SCAN_LEFT_SHIFT = 0x2A;
constexpr uint8_t SCAN_RIGHT_SHIFT = 0x36;
constexpr uint8_t SCAN_CTRL = 0x1D;
constexpr uint8_t SCAN_ALT = 0x38;
constexpr uint8_t SCAN_KEYPAD_STAR = 0x37;  // types '*' with or without Shift
constexpr uint8_t SCAN_RELEASE = 0x80;      // added to a make code for its break code

// The modifier keys held down with a key, as bits.
constexpr uint8_t MODIFIER_SHIFT = 0x01;
constexpr uint8_t MODIFIER_CTRL = 0x02;
constexpr uint8_t MODIFIER_ALT = 0x04;

struct KeyStroke {
    uint8_t scan_code;      // make code
    uint8_t modifiers = 0;  // MODIFIER_* bits held while it is typed
};

// The main-keyboard key that types printable ASCII character c (0x20-0x7E), with Shift where
// needed.
std::optional<KeyStroke> key_for_character(char c);
// A key script name: one printable character, or a named key (space, enter, esc, tab,
// backspace, up, down, left, right, f1 ... f12, in any case), after any of "ctrl+", "shift+"
// and "alt+" (any case) for the modifiers held with it.
std::optional<KeyStroke> key_for_name(std::string_view name);
// The named keys, as a list for a message: "space, enter, ..., f12".
std::string named_keys();
// The key script name of a make code without a character of its own ("esc", "f1"), or "".
std::string_view name_of_scan_code(uint8_t scan_code);
// The character a make code types (0 for keys without one, such as arrows and F-keys).
char character_for_scan(uint8_t scan_code, bool shift);
// The key word (scan code << 8 | character) the BIOS buffers for a make code typed with the
// MODIFIER_* bits held: Alt before Ctrl before Shift. Ctrl gives the control characters
// (Ctrl+C is 0x2E03) and Alt a zero character; nullopt for combinations the BIOS ignores.
std::optional<uint16_t> bios_key_word(uint8_t scan_code, uint8_t modifiers);

}  // namespace retrace
