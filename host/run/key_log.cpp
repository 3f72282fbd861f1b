#include "host/run/key_log.h"

#include <algorithm>

#include "host/run/time_text.h"

namespace retrace {

KeyLog::KeyLog(std::span<const ScriptedKey> keys) : keys_(keys.begin(), keys.end()) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.when < b.when; });
}

void KeyLog::take(Tick when, KeyStroke key) {
    std::erase_if(keys_, [when](const ScriptedKey& logged) { return logged.when > when; });
    keys_.push_back({when, key});
}

std::string KeyLog::script(Tick end) const {
    std::string text;
    for (const ScriptedKey& key : keys_) {
        if (key.when > end) break;
        const std::optional<std::string> name = key_name(key.key);
        if (!name) continue;
        if (!text.empty()) text += ',';
        text += format_seconds(key.when) + ':' + *name;
    }
    return text;
}

std::optional<std::string> key_name(KeyStroke key) {
    std::string held;
    if (key.modifiers & MODIFIER_CTRL) held += "ctrl+";
    if (key.modifiers & MODIFIER_ALT) held += "alt+";
    const bool shift = key.modifiers & MODIFIER_SHIFT;
    if (const std::string_view name = name_of_scan_code(key.scan_code); !name.empty()) {
        return held + (shift ? "shift+" : "") + std::string(name);
    }
    // A character names its key and whether Shift is held with it.
    const char character = character_for_scan(key.scan_code, shift);
    const std::optional<KeyStroke> typed = key_for_character(character);
    if (!typed || typed->scan_code != key.scan_code ||
        (typed->modifiers & MODIFIER_SHIFT) != (key.modifiers & MODIFIER_SHIFT)) {
        return std::nullopt;
    }
    return held + std::string(1, character);
}

}  // namespace retrace
