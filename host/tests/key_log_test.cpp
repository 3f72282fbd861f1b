// The key log written as a key script: times that read back to the same tick, keys by their
// script names, a live key replacing the future, and scripts kept in files.
#include "host/run/key_log.h"

#include <gtest/gtest.h>

#include "host/run/key_script_file.h"
#include "host/run/time_text.h"
#include "host/run/usage_error.h"
#include "host/tests/test_files.h"

namespace retrace {
namespace {

TEST(FormatSeconds, ReadsBackAsTheSameTickInFewDigits) {
    struct Case {
        Tick ticks;
        const char* text;  // nullptr: only the round trip is checked
    };
    const Case cases[] = {
        {0, "0"},
        {seconds_to_ticks(0.5), "0.5"},
        {seconds_to_ticks(31), "31"},
        {seconds_to_ticks(121.75), "121.75"},
        {1, nullptr},
        {MASTER_HZ / 70 + 1, nullptr},
        {seconds_to_ticks(599.999) + 7, nullptr},
        {seconds_to_ticks(86'400) - 1, nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = format_seconds(c.ticks);
        EXPECT_EQ(parse_seconds(text), c.ticks) << text;
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST(KeyLog, NamesEveryKeyAsTheScriptDoes) {
    struct Case {
        KeyStroke key;
        const char* name;  // nullptr: a key the script cannot type
    };
    const Case cases[] = {
        {{0x15, 0}, "y"},
        {{0x15, MODIFIER_SHIFT}, "Y"},
        {{0x02, MODIFIER_SHIFT}, "!"},
        {{0x33, 0}, ","},
        {{0x27, MODIFIER_SHIFT}, ":"},
        {{0x39, 0}, "space"},
        {{0x1C, 0}, "enter"},
        {{0x01, 0}, "esc"},
        {{0x58, 0}, "f12"},
        {{0x48, 0}, "up"},
        {{0x01, MODIFIER_SHIFT}, "shift+esc"},
        {{0x2E, MODIFIER_CTRL}, "ctrl+c"},
        {{0x2D, MODIFIER_ALT}, "alt+x"},
        {{0x47, 0}, nullptr},
    };
    for (const Case& c : cases) {
        const auto name = key_name(c.key);
        if (!c.name) {
            EXPECT_FALSE(name) << *name;
            continue;
        }
        ASSERT_TRUE(name) << c.name;
        EXPECT_EQ(*name, c.name);
        const auto typed = key_for_name(*name);
        EXPECT_EQ(typed->scan_code, c.key.scan_code);
        EXPECT_EQ(typed->modifiers, c.key.modifiers);
    }
}

TEST(KeyLog, WritesAScriptThatReadsBackToTheSameKeys) {
    const std::vector<ScriptedKey> keys = parse_key_script("3.5:1,1:,,50.0000001:space,90:Y,90:n");
    const std::string script = KeyLog(keys).script();
    EXPECT_EQ(script, "1:,,3.5:1,50.0000001:space,90:Y,90:n");
    const std::vector<ScriptedKey> read = parse_key_script(script);
    ASSERT_EQ(read.size(), keys.size());
    EXPECT_EQ(scan_codes_for(read).size(), scan_codes_for(keys).size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].when, KeyLog(keys).keys()[i].when);
        EXPECT_EQ(read[i].key.scan_code, KeyLog(keys).keys()[i].key.scan_code);
    }
    // The keys up to the run's end only; none at all is an empty script.
    EXPECT_EQ(KeyLog(keys).script(seconds_to_ticks(3.5)), "1:,,3.5:1");
    EXPECT_EQ(KeyLog().script(), "");
}

TEST(KeyLog, AKeyTakenLiveReplacesTheKeysAfterIt) {
    KeyLog log(parse_key_script("1:a,2:b,3:c"));
    log.take(seconds_to_ticks(2), KeyStroke{0x15, false});
    EXPECT_EQ(log.script(), "1:a,2:b,2:y");
    log.take(seconds_to_ticks(0.5), KeyStroke{0x31, false});
    EXPECT_EQ(log.script(), "0.5:n");
}

TEST(KeysArgument, ReadsAScriptFromAFileLineByLineOrCommaSeparated) {
    testing::ScratchDirectory dir;
    struct Case {
        const char* contents;
        size_t keys;
    };
    const Case cases[] = {
        {"1:a,2:b\n", 2}, {"1:a\r\n2:,\n\n3:space", 3}, {"", 0},  // a run in which no key was typed
    };
    for (const Case& c : cases) {
        testing::write_text(dir / "keys.txt", c.contents);
        EXPECT_EQ(parse_keys_argument("@" + (dir / "keys.txt")).size(), c.keys) << c.contents;
    }
    testing::write_text(dir / "keys.txt", "1:a\n2:nokey\n");
    EXPECT_THROW(parse_keys_argument("@" + (dir / "keys.txt")), UsageError);
}

}  // namespace
}  // namespace retrace
