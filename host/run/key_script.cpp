#include "host/run/key_script.h"

#include <algorithm>
#include <string>

#include "host/run/time_text.h"
#include "host/run/usage_error.h"

namespace retrace {
namespace {

// The key part of an entry ends at the next comma, except that a lone comma is itself a key
// ("1:,,2:a" types a comma at 1 s).
size_t key_length(std::string_view rest) {
    if (rest.size() == 1 || (rest.size() > 1 && rest[1] == ',')) return 1;
    const size_t comma = rest.find(',');
    return comma == std::string_view::npos ? rest.size() : comma;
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
                         "' is not a key");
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
    int shifted_keys_held = 0;
    bool shift_down = false;
    for (const Edge& edge : edges) {
        if (edge.press) {
            if (edge.key.shift != shift_down) {
                codes.push_back({edge.when, edge.key.shift
                                                ? SCAN_LEFT_SHIFT
                                                : uint8_t(SCAN_LEFT_SHIFT | SCAN_RELEASE)});
                shift_down = edge.key.shift;
            }
            codes.push_back({edge.when, edge.key.scan_code});
            if (edge.key.shift) ++shifted_keys_held;
        } else {
            codes.push_back({edge.when, uint8_t(edge.key.scan_code | SCAN_RELEASE)});
            if (edge.key.shift) --shifted_keys_held;
            if (shift_down && shifted_keys_held == 0) {
                codes.push_back({edge.when, uint8_t(SCAN_LEFT_SHIFT | SCAN_RELEASE)});
                shift_down = false;
            }
        }
    }
    return codes;
}

void type_scan_codes(KeyboardController& keyboard, std::span<const TimedScanCode> codes) {
    for (const TimedScanCode& code : codes) keyboard.type(code.when, code.code);
}

}  // namespace retrace
