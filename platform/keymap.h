// The US keyboard layout: set-1 scan codes and the characters they type.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace retrace {

constexpr uint8_t SCAN_LEFT_SHIFT = 0x2A;
constexpr uint8_t SCAN_RIGHT_SHIFT = 0x36;
constexpr uint8_t SCAN_CTRL = 0x1D;
constexpr uint8_t SCAN_ALT = 0x38;
constexpr uint8_t SCAN_KEYPAD_STAR = 0x37;  // types '*' with or without Shift
constexpr uint8_t SCAN_RELEASE = 0x80;      // added to a make code for its break code

struct KeyStroke {
    uint8_t scan_code;  // make code
    bool shift;         // typed with Shift held
};

// The main-keyboard key that types printable ASCII character c (0x20-0x7E), with Shift where
// needed.
std::optional<KeyStroke> key_for_character(char c);
// A key script name: one printable character, or space, enter, esc, tab, backspace, up, down,
// left, right, f1 ... f12.
std::optional<KeyStroke> key_for_name(std::string_view name);
// The key script name of a make code without a character of its own ("esc", "f1"), or "".
std::string_view name_of_scan_code(uint8_t scan_code);
// The character a make code types (0 for keys without one, such as arrows and F-keys).
char character_for_scan(uint8_t scan_code, bool shift);

}  // namespace retrace
