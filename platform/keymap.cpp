#include "platform/keymap.h"

#include <array>
#include <string>

namespace retrace {
namespace {

using namespace std::string_view_literals;

// Characters of make codes 0x00-0x39, unshifted and shifted.
constexpr std::string_view PLAIN =
    "\0\x1b"
    "1234567890-=\b\tqwertyuiop[]\r\0asdfghjkl;'`\0\\zxcvbnm,./\0*\0 "sv;
constexpr std::string_view SHIFTED =
    "\0\x1b"
    "!@#$%^&*()_+\b\tQWERTYUIOP{}\r\0ASDFGHJKL:\"~\0|ZXCVBNM<>?\0*\0 "sv;
static_assert(PLAIN.size() == 0x3A && SHIFTED.size() == 0x3A);

struct NamedKey {
    std::string_view name;
    uint8_t scan_code;
};
constexpr std::array<NamedKey, 21> NAMED_KEYS{
    {{"space", 0x39}, {"enter", 0x1C}, {"esc", 0x01},  {"tab", 0x0F},   {"backspace", 0x0E},
     {"up", 0x48},    {"down", 0x50},  {"left", 0x4B}, {"right", 0x4D}, {"f1", 0x3B},
     {"f2", 0x3C},    {"f3", 0x3D},    {"f4", 0x3E},   {"f5", 0x3F},    {"f6", 0x40},
     {"f7", 0x41},    {"f8", 0x42},    {"f9", 0x43},   {"f10", 0x44},   {"f11", 0x57},
     {"f12", 0x58}}};

}  // namespace

std::optional<KeyStroke> key_for_character(char c) {
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    // Characters are typed on the main keyboard: '*' is Shift+8, not the keypad's key.
    const auto main_key = [](uint8_t scan) { return scan != SCAN_KEYPAD_STAR; };
    for (uint8_t scan = 0; scan < PLAIN.size(); ++scan) {
        if (PLAIN[scan] == c && main_key(scan)) return KeyStroke{scan, false};
    }
    for (uint8_t scan = 0; scan < SHIFTED.size(); ++scan) {
        if (SHIFTED[scan] == c && main_key(scan)) return KeyStroke{scan, true};
    }
    return std::nullopt;
}

std::optional<KeyStroke> key_for_name(std::string_view name) {
    if (name.size() == 1) return key_for_character(name[0]);
    for (const NamedKey& key : NAMED_KEYS) {
        if (key.name == name) return KeyStroke{key.scan_code, false};
    }
    return std::nullopt;
}

std::string_view name_of_scan_code(uint8_t scan_code) {
    for (const NamedKey& key : NAMED_KEYS) {
        if (key.scan_code == scan_code) return key.name;
    }
    return {};
}

char character_for_scan(uint8_t scan_code, bool shift) {
    if (scan_code >= PLAIN.size()) return 0;
    return shift ? SHIFTED[scan_code] : PLAIN[scan_code];
}

}  // namespace retrace
