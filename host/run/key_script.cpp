#include "host/run/key_script.h"

#include <algorithm>
#include <array>
#include <string>

#include "host/run/time_text.h"
#include "host/run/usage_error.h"

namespace retrace {
namespace {

// The keys a script holds down for its modifiers, in the order they go down.
struct ModifierKey {
    uint8_t bit;
    uint8_t scan_code;
};
constexpr std::array<ModifierKey, 3> MODIFIER_KEYS{
    {{MODIFIER_CTRL, SCAN_CTRL}, {MODIFIER_ALT, SCAN_ALT}, {MODIFIER_SHIFT, SCAN_LEFT_SHIFT}}};

// The key part of an entry ends at the next comma, except that a comma alone or after a
// modifier's '+' is itself a key ("1:,,2:a" types a comma at 1 s, "1:ctrl+,,2:a" Ctrl+comma).
size_t key_length(std::string_view rest) {
    if (rest.size() == 1 || (rest.size() > 1 && rest[1] == ',')) return 1;
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return rest.size();
    return comma > 0 && rest[comma - 1] == '+' ? comma + 1 : comma;
}

ScriptedKey parse_entry(std::string_view entry, std::string_view time_text,
                        std::string_view key_name) {
    const auto when = parse_seconds(time_text);
    if (!when) {
        throw UsageError("--keys: '" + std::string(time_text) + "' in '" + std::string(entry) +
                         "' is not a time in seconds");
    }
    const auto key = key_for_name(key_name);
    if (!key) {
        throw UsageError("--keys: '" + std::string(key_name) + "' in '" + std::string(entry) +
                         "' is not a key: name one printable character or " + named_keys() +
                         " (any case), after any of ctrl+, shift+, alt+");
    }
    return {*when, *key};
}

}  // namespace

std::vector<ScriptedKey> parse_key_script(std::string_view script) {
    if (script.empty()) throw UsageError("--keys: empty script");
    std::vector<ScriptedKey> keys;
    size_t position = 0;
    while (true) {
        const std::string_view rest = script.substr(position);
        if (rest.starts_with(',')) throw UsageError("--keys: empty entry");
        const size_t colon = rest.find(':');
        const size_t comma = rest.find(',');
        if (colon == std::string_view::npos || comma < colon) {
            throw UsageError("--keys: '" + std::string(rest.substr(0, comma)) + "' is not T:KEY");
        }
        const size_t length = colon + 1 + key_length(rest.substr(colon + 1));
        if (length == colon + 1) {
            throw UsageError("--keys: '" + std::string(rest.substr(0, length)) + "' is not T:KEY");
        }
        keys.push_back(parse_entry(rest.substr(0, length), rest.substr(0, colon),
                                   rest.substr(colon + 1, length - colon - 1)));
        position += length;
        if (position == script.size()) return keys;
        ++position;  // the comma
        if (position == script.size()) throw UsageError("--keys: trailing comma");
    }
}

std::vector<TimedScanCode> scan_codes_for(std::span<const ScriptedKey> keys) {
    struct Edge {
        Tick when;
        size_t order;
        bool press;
        KeyStroke key;
    };
    std::vector<ScriptedKey> presses(keys.begin(), keys.end());
    std::stable_sort(presses.begin(), presses.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.when < b.when; });
    std::vector<Edge> edges;
    for (const ScriptedKey& press : presses) {
        edges.push_back({press.when, edges.size(), true, press.key});
        edges.push_back({press.when + KEY_HOLD, edges.size(), false, press.key});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        return a.when != b.when ? a.when < b.when : a.order < b.order;
    });

    std::vector<TimedScanCode> codes;
    std::array<int, MODIFIER_KEYS.size()> keys_needing{};  // held script keys that need each
    uint8_t down = 0;                                      // modifiers held down now
    for (const Edge& edge : edges) {
        if (edge.press) {
            for (const ModifierKey& modifier : MODIFIER_KEYS) {
                const bool needed = edge.key.modifiers & modifier.bit;
                if (needed != bool(down & modifier.bit)) {
                    codes.push_back({edge.when, needed
                                                    ? modifier.scan_code
                                                    : uint8_t(modifier.scan_code | SCAN_RELEASE)});
                    down ^= modifier.bit;
                }
            }
            codes.push_back({edge.when, edge.key.scan_code});
            for (size_t i = 0; i < MODIFIER_KEYS.size(); ++i) {
                if (edge.key.modifiers & MODIFIER_KEYS[i].bit) ++keys_needing[i];
            }
        } else {
            codes.push_back({edge.when, uint8_t(edge.key.scan_code | SCAN_RELEASE)});
            for (size_t i = MODIFIER_KEYS.size(); i-- > 0;) {
                const ModifierKey& modifier = MODIFIER_KEYS[i];
                if (edge.key.modifiers & modifier.bit) --keys_needing[i];
                if ((down & modifier.bit) && keys_needing[i] == 0) {
                    codes.push_back({edge.when, uint8_t(modifier.scan_code | SCAN_RELEASE)});
                    down &= ~modifier.bit;
                }
            }
        }
    }
    return codes;
}

void type_scan_codes(KeyboardController& keyboard, std::span<const TimedScanCode> codes) {
    for (const TimedScanCode& code : codes) keyboard.type(code.when, code.code);
}

}  // namespace retrace
