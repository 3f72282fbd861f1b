#include "platform/keymap.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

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

constexpr uint8_t SCAN_F1 = 0x3B;
constexpr uint8_t SCAN_F10 = 0x44;
// The first scan codes the BIOS gives F1 with Shift, Ctrl and Alt, and the 1 key with Alt.
constexpr uint8_t SCAN_SHIFT_F1 = 0x54;
constexpr uint8_t SCAN_CTRL_F1 = 0x5E;
constexpr uint8_t SCAN_ALT_F1 = 0x68;
constexpr uint8_t SCAN_ALT_1 = 0x78;
constexpr uint8_t SCAN_1 = 0x02;
constexpr uint8_t SCAN_EQUALS = 0x0D;

// The keys other than letters that have a key word with Ctrl held.
constexpr std::array<std::pair<uint8_t, uint16_t>, 12> CTRL_KEY_WORDS{{
    {0x01, 0x011B},  // Esc
    {0x03, 0x0300},  // 2: NUL
    {0x07, 0x071E},  // 6
    {0x0C, 0x0C1F},  // -
    {0x0E, 0x0E7F},  // Backspace: DEL
    {0x1A, 0x1A1B},  // [
    {0x1B, 0x1B1D},  // ]
    {0x1C, 0x1C0A},  // Enter: line feed
    {0x2B, 0x2B1C},  // backslash
    {0x39, 0x3920},  // Space
    {0x4B, 0x7300},  // Left
    {0x4D, 0x7400},  // Right
}};

constexpr std::array<std::pair<std::string_view, uint8_t>, 3> MODIFIER_PREFIXES{
    {{"ctrl+", MODIFIER_CTRL}, {"shift+", MODIFIER_SHIFT}, {"alt+", MODIFIER_ALT}}};

std::string lower_case(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

uint16_t key_word(uint8_t scan_code, uint8_t character) {
    return static_cast<uint16_t>(scan_code << 8 | character);
}

std::optional<KeyStroke> unmodified_key_for_name(std::string_view name) {
    if (name.size() == 1) return key_for_character(name[0]);
    const std::string lower = lower_case(name);
    for (const NamedKey& key : NAMED_KEYS) {
        if (key.name == lower) return KeyStroke{key.scan_code};
    }
    return std::nullopt;
}

}  // namespace

std::optional<KeyStroke> key_for_character(char c) {
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    // Characters are typed on the main keyboard: '*' is Shift+8, not the keypad's key.
    const auto main_key = [](uint8_t scan) { return scan != SCAN_KEYPAD_STAR; };
    for (uint8_t scan = 0; scan < PLAIN.size(); ++scan) {
        if (PLAIN[scan] == c && main_key(scan)) return KeyStroke{scan};
    }
    for (uint8_t scan = 0; scan < SHIFTED.size(); ++scan) {
        if (SHIFTED[scan] == c && main_key(scan)) return KeyStroke{scan, MODIFIER_SHIFT};
    }
    return std::nullopt;
}

std::optional<KeyStroke> key_for_name(std::string_view name) {
    uint8_t modifiers = 0;
    // "ctrl+" and the like, as long as a key name follows ("+" alone is the plus key).
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, modifier] : MODIFIER_PREFIXES) {
            if (name.size() > prefix.size() &&
                lower_case(name.substr(0, prefix.size())) == prefix) {
                modifiers |= modifier;
                name.remove_prefix(prefix.size());
                found = true;
            }
        }
    }
    auto key = unmodified_key_for_name(name);
    if (key) key->modifiers |= modifiers;
    return key;
}

std::string named_keys() {
    std::string list;
    for (const NamedKey& key : NAMED_KEYS) {
        list += (list.empty() ? "" : ", ") + std::string(key.name);
    }
    return list;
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

std::optional<uint16_t> bios_key_word(uint8_t scan_code, uint8_t modifiers) {
    const bool function_key = scan_code >= SCAN_F1 && scan_code <= SCAN_F10;
    const auto function_word = [scan_code](uint8_t f1) {
        return key_word(static_cast<uint8_t>(f1 + scan_code - SCAN_F1), 0);
    };
    const char plain = character_for_scan(scan_code, false);
    const bool letter = plain >= 'a' && plain <= 'z';
    if (modifiers & MODIFIER_ALT) {
        if (function_key) return function_word(SCAN_ALT_F1);
        if (scan_code >= SCAN_1 && scan_code <= SCAN_EQUALS) {
            return key_word(static_cast<uint8_t>(SCAN_ALT_1 + scan_code - SCAN_1), 0);
        }
        if (letter) return key_word(scan_code, 0);
        return std::nullopt;
    }
    if (modifiers & MODIFIER_CTRL) {
        if (function_key) return function_word(SCAN_CTRL_F1);
        if (letter) return key_word(scan_code, static_cast<uint8_t>(plain - 'a' + 1));
        for (const auto& [scan, word] : CTRL_KEY_WORDS) {
            if (scan == scan_code) return word;
        }
        return std::nullopt;
    }
    const bool shift = modifiers & MODIFIER_SHIFT;
    if (shift && function_key) return function_word(SCAN_SHIFT_F1);
    return key_word(scan_code, static_cast<uint8_t>(character_for_scan(scan_code, shift)));
}

}  // namespace retrace
