// The `--keys` script: "0.5:y,31:esc,40:ctrl+c" types y at 0.5 s, Esc at 31 s and Ctrl+C at
// 40 s of virtual time. Each key is pressed at its time and released KEY_HOLD later, with the
// modifiers its entry names held around it; characters that need Shift on a US keyboard are
// typed with Shift held.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard_controller.h"
#include "platform/keymap.h"

namespace retrace {

constexpr Tick KEY_HOLD = seconds_to_ticks(0.05);

struct ScriptedKey {
    Tick when;
    KeyStroke key;
};

// A set-1 scan code (make, or break with SCAN_RELEASE added) and when the keyboard sends it.
struct TimedScanCode {
    Tick when;
    uint8_t code;
};

// Parses one script. Throws UsageError naming the first bad entry.
std::vector<ScriptedKey> parse_key_script(std::string_view script);

// The scan codes that type the keys, in time order. A modifier (Ctrl, Alt, Shift) goes down
// before a key that needs it and up after the last held key that needs it; a key typed without
// a modifier while a key that needs it is still held lifts that modifier first, so that every
// key types what its script entry names.
std::vector<TimedScanCode> scan_codes_for(std::span<const ScriptedKey> keys);

void type_scan_codes(KeyboardController& keyboard, std::span<const TimedScanCode> codes);

}  // namespace retrace
