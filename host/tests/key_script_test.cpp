#include "host/run/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/run/usage_error.h"
#include "platform/machine.h"

namespace retrace {
namespace {

constexpr uint8_t SHIFT = SCAN_LEFT_SHIFT;
constexpr uint8_t SHIFT_UP = SCAN_LEFT_SHIFT | SCAN_RELEASE;
constexpr uint8_t CTRL = SCAN_CTRL;
constexpr uint8_t CTRL_UP = SCAN_CTRL | SCAN_RELEASE;
constexpr uint8_t ALT = SCAN_ALT;
constexpr uint8_t ALT_UP = SCAN_ALT | SCAN_RELEASE;

std::vector<uint8_t> codes_of(std::string_view script) {
    std::vector<uint8_t> codes;
    for (const TimedScanCode& code : scan_codes_for(parse_key_script(script))) {
        codes.push_back(code.code);
    }
    return codes;
}

TEST(KeyScript, ParsesEntries) {
    struct Case {
        const char* script;
        std::vector<uint8_t> codes;
    };
    const Case cases[] = {
        {"1:y", {0x15, 0x95}},
        {"1:esc", {0x01, 0x81}},
        {"1:space", {0x39, 0xB9}},
        {"1: ", {0x39, 0xB9}},
        {"1:f12", {0x58, 0xD8}},
        {"1:up", {0x48, 0xC8}},
        {"1:Y", {SHIFT, 0x15, 0x95, SHIFT_UP}},
        {"1:!", {SHIFT, 0x02, 0x82, SHIFT_UP}},
        {"1::", {SHIFT, 0x27, 0xA7, SHIFT_UP}},
        {"1:,", {0x33, 0xB3}},
        {"1:,,2:a", {0x33, 0xB3, 0x1E, 0x9E}},
        {"2:a,1:b", {0x30, 0xB0, 0x1E, 0x9E}},  // typed in time order
        // Names in any case; modifiers held around the key.
        {"1:Space", {0x39, 0xB9}},
        {"1:F1", {0x3B, 0xBB}},
        {"1:ESC", {0x01, 0x81}},
        {"1:ctrl+c", {CTRL, 0x2E, 0xAE, CTRL_UP}},
        {"1:Ctrl+C", {CTRL, SHIFT, 0x2E, 0xAE, SHIFT_UP, CTRL_UP}},
        {"1:alt+shift+F1", {ALT, SHIFT, 0x3B, 0xBB, SHIFT_UP, ALT_UP}},
        {"1:shift+a", {SHIFT, 0x1E, 0x9E, SHIFT_UP}},
        {"1:ctrl++", {CTRL, SHIFT, 0x0D, 0x8D, SHIFT_UP, CTRL_UP}},
        {"1:ctrl+,,2:a", {CTRL, 0x33, 0xB3, CTRL_UP, 0x1E, 0x9E}},
        {"1:+,2:a", {SHIFT, 0x0D, 0x8D, SHIFT_UP, 0x1E, 0x9E}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes_of(c.script), c.codes) << c.script;
}

// The US layout's printable characters: each main-keyboard row from its first make code,
// unshifted and shifted.
struct KeyRow {
    uint8_t first_scan_code;
    std::string_view plain;
    std::string_view shifted;
};
constexpr KeyRow US_ROWS[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

TEST(KeyScript, TypesEveryPrintableCharacterOnTheMainKeyboardAndTheBiosReadsItBack) {
    std::string typed;
    for (const KeyRow& row : US_ROWS) {
        for (size_t i = 0; i < row.plain.size(); ++i) {
            const auto make = static_cast<uint8_t>(row.first_scan_code + i);
            const auto release = static_cast<uint8_t>(make | SCAN_RELEASE);
            const bool has_shifted = row.shifted[i] != row.plain[i];
            for (const bool shift : {false, true}) {
                if (shift && !has_shifted) continue;
                const char c = shift ? row.shifted[i] : row.plain[i];
                const std::string script = std::string("1:") + c;
                const auto expected = shift ? std::vector<uint8_t>{SHIFT, make, release, SHIFT_UP}
                                            : std::vector<uint8_t>{make, release};
                EXPECT_EQ(codes_of(script), expected) << "'" << c << "'";
                typed += c;
            }
        }
    }
    ASSERT_EQ(typed.size(), 95u);  // every character from 0x20 to 0x7E

    // The whole set typed 0.1 s apart reaches the BIOS as those characters, 15 at a time (the
    // buffer holds 15 keys).
    for (size_t start = 0; start < typed.size(); start += 15) {
        const std::string chunk = typed.substr(start, 15);
        std::string script;
        for (size_t i = 0; i < chunk.size(); ++i) {
            script += (i ? "," : "") + std::to_string(1 + i / 10.0) + ":" + chunk[i];
        }
        Machine machine(MachineConfig{});
        type_scan_codes(machine.keyboard(), scan_codes_for(parse_key_script(script)));
        machine.advance_to(seconds_to_ticks(3));
        EXPECT_EQ(machine.bios().buffered_characters(), chunk);
    }
}

TEST(KeyScript, ReleasesEachKeyFiftyMillisecondsAfterItsPress) {
    const auto codes = scan_codes_for(parse_key_script("0.5:A"));
    const Tick press = seconds_to_ticks(0.5), release = press + seconds_to_ticks(0.05);
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[0].when, press);    // Shift
    EXPECT_EQ(codes[1].when, press);    // A
    EXPECT_EQ(codes[2].when, release);  // A up
    EXPECT_EQ(codes[3].when, release);  // Shift up
}

TEST(KeyScript, OverlappingKeysEachGetTheirOwnShiftState) {
    // b pressed while A is still held must not come out as B; C while A is held shares Shift.
    EXPECT_EQ(codes_of("1:A,1:b"), (std::vector<uint8_t>{SHIFT, 0x1E, SHIFT_UP, 0x30, 0x9E, 0xB0}));
    EXPECT_EQ(codes_of("1:A,1.01:C"),
              (std::vector<uint8_t>{SHIFT, 0x1E, 0x2E, 0x9E, 0xAE, SHIFT_UP}));
    EXPECT_EQ(codes_of("1:a,1:B"), (std::vector<uint8_t>{0x1E, SHIFT, 0x30, 0x9E, 0xB0, SHIFT_UP}));
    // Likewise Ctrl: a typed while Ctrl+C is held is a plain a.
    EXPECT_EQ(codes_of("1:ctrl+c,1:a"),
              (std::vector<uint8_t>{CTRL, 0x2E, CTRL_UP, 0x1E, 0xAE, 0x9E}));
}

TEST(KeyScript, RejectsMalformedScripts) {
    struct Case {
        const char* script;
        const char* message_part;
    };
    const Case cases[] = {
        {"", "empty script"},
        {"y", "'y' is not T:KEY"},
        {"a,1:b", "'a' is not T:KEY"},
        {"1:", "'1:' is not T:KEY"},
        {"1:y,,2:a", "empty entry"},
        {",1:a", "empty entry"},
        {"x:y", "'x' in 'x:y' is not a time"},
        {"-1:y", "'-1' in '-1:y' is not a time"},
        {"1:yy", "'yy' in '1:yy' is not a key"},
        // The message names every key a script can type.
        {"1:F13",
         "'F13' in '1:F13' is not a key: name one printable character or space, enter, esc, "
         "tab, backspace, up, down, left, right, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, "
         "f12 (any case), after any of ctrl+, shift+, alt+"},
        {"1:ctrl+", "'ctrl+' in '1:ctrl+' is not a key"},
        {"1:ctrl+yy", "'ctrl+yy' in '1:ctrl+yy' is not a key"},
        {"1:\xe9", "is not a key"},
    };
    for (const Case& c : cases) {
        try {
            parse_key_script(c.script);
            ADD_FAILURE() << "accepted '" << c.script << "'";
        } catch (const UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
                << c.script << " -> " << error.what();
        }
    }
}

}  // namespace
}  // namespace retrace
