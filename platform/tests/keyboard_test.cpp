#include <gtest/gtest.h>

#include <vector>

#include "platform/keymap.h"
#include "platform/machine.h"
#include "platform/pc_ops.h"

namespace retrace {
namespace {

constexpr Tick MS = MASTER_HZ / 1000;

// Types a printable character as a person would: Shift around it where needed.
void type_character(Machine& machine, Tick when, char c) {
    const KeyStroke key = *key_for_character(c);
    if (key.modifiers & MODIFIER_SHIFT) machine.keyboard().type(when, SCAN_LEFT_SHIFT);
    machine.keyboard().type(when, key.scan_code);
    machine.keyboard().type(when + 50 * MS, key.scan_code | SCAN_RELEASE);
    if (key.modifiers & MODIFIER_SHIFT)
        machine.keyboard().type(when + 50 * MS, SCAN_LEFT_SHIFT | SCAN_RELEASE);
}

struct ScanCodeCollector {
    Machine* machine;
    std::vector<std::pair<Tick, uint8_t>> codes;
    void isr() {
        const Tick entered = machine->now();
        codes.emplace_back(entered, read_scan_code(*machine));
        ack_keyboard(*machine);
        send_eoi(*machine);
    }
};

TEST(Keyboard, MakeAndBreakCodesReachAHookedVector9AndNotTheBios) {
    Machine machine;
    ScanCodeCollector collector{&machine, {}};
    InterruptHandler saved;
    hook_vector(machine, KEYBOARD_VECTOR, InterruptHandler::of<&ScanCodeCollector::isr>(&collector),
                saved);
    type_character(machine, 100 * MS, ' ');
    machine.advance_to(200 * MS);
    ASSERT_EQ(collector.codes.size(), 2u);
    EXPECT_EQ(collector.codes[0].second, 0x39);
    EXPECT_EQ(collector.codes[1].second, 0xB9);
    EXPECT_EQ(collector.codes[0].first, 100 * MS + machine.profile().interrupt_entry);
    EXPECT_EQ(collector.codes[1].first, 150 * MS + machine.profile().interrupt_entry);
    EXPECT_EQ(machine.bios().buffered_keys(), 0u);
}

TEST(Keyboard, BiosHandlerBuffersCharactersWithShift) {
    Machine machine;
    const char* typed = "a A!~";
    for (int i = 0; typed[i]; ++i) type_character(machine, (100 + 100 * i) * MS, typed[i]);
    machine.advance_to(1000 * MS);
    EXPECT_EQ(machine.bios().buffered_characters(), "a A!~");
    EXPECT_EQ(machine.bios().peek_key(), uint16_t{0x1E61});  // scan code 0x1E, 'a'
    EXPECT_EQ(machine.bios().read_key(), 0x1E61);
    EXPECT_EQ(machine.bios().buffered_characters(), " A!~");
}

TEST(Keyboard, BiosBufferHoldsSixteenKeys) {
    Machine machine;
    for (int i = 0; i < 20; ++i) type_character(machine, (10 + 100 * i) * MS, 'a' + i);
    machine.advance_to(3000 * MS);
    EXPECT_EQ(machine.bios().buffered_characters(), "abcdefghijklmnop");
}

TEST(Keyboard, ReadKeyWaitsUntilTheKeyArrives) {
    Machine machine;
    type_character(machine, 2500 * MS, 'y');
    EXPECT_EQ(machine.bios().read_key() & 0xFF, 'y');
    EXPECT_GE(machine.now(), 2500 * MS);
    EXPECT_LT(machine.now(), 2501 * MS);
    EXPECT_FALSE(machine.bios().peek_key().has_value());
}

TEST(Keyboard, ReadKeyTakesTheKeyByIrq1EvenWhenTheCallerHadInterruptsOff) {
    Machine machine;
    machine.set_deadline(MASTER_HZ);  // a wait that never sees the key fails instead of hanging
    type_character(machine, 300 * MS, 'n');
    machine.cli();
    EXPECT_EQ(machine.bios().read_key() & 0xFF, 'n');
    EXPECT_FALSE(machine.interrupt_flag());
    machine.sti();
    type_character(machine, 600 * MS, 'y');
    EXPECT_EQ(machine.bios().read_key() & 0xFF, 'y');
    EXPECT_TRUE(machine.interrupt_flag());
}

TEST(Keyboard, KeyWithoutCharacterIsBufferedButNotReportedAsText) {
    Machine machine;
    machine.keyboard().type(10 * MS, 0x3B);  // F1
    machine.keyboard().type(20 * MS, 0xBB);
    machine.advance_to(100 * MS);
    EXPECT_EQ(machine.bios().buffered_keys(), 1u);
    EXPECT_EQ(machine.bios().buffered_characters(), "");
    EXPECT_EQ(machine.bios().read_key(), 0x3B00);
}

TEST(Keyboard, BiosBuffersTheKeyWordOfKeysTypedWithCtrlAltOrShift) {
    struct Case {
        const char* what;
        uint8_t modifier;  // make code of the modifier held, or 0
        uint8_t key;
        int word;  // the key word buffered; -1 for none
    };
    const Case cases[] = {
        {"Ctrl+C", SCAN_CTRL, 0x2E, 0x2E03},
        {"Ctrl+A", SCAN_CTRL, 0x1E, 0x1E01},
        {"Ctrl+Z", SCAN_CTRL, 0x2C, 0x2C1A},
        {"Ctrl+Enter", SCAN_CTRL, 0x1C, 0x1C0A},
        {"Ctrl+[", SCAN_CTRL, 0x1A, 0x1A1B},
        {"Ctrl+F1", SCAN_CTRL, 0x3B, 0x5E00},
        {"Ctrl+1", SCAN_CTRL, 0x02, -1},
        {"Alt+X", SCAN_ALT, 0x2D, 0x2D00},
        {"Alt+1", SCAN_ALT, 0x02, 0x7800},
        {"Alt+=", SCAN_ALT, 0x0D, 0x8300},
        {"Alt+F10", SCAN_ALT, 0x44, 0x7100},
        {"Alt+Space", SCAN_ALT, 0x39, -1},
        {"Shift+F1", SCAN_RIGHT_SHIFT, 0x3B, 0x5400},
        {"Shift+a", SCAN_RIGHT_SHIFT, 0x1E, 0x1E41},
    };
    for (const Case& c : cases) {
        Machine machine;
        if (c.modifier) machine.keyboard().type(10 * MS, c.modifier);
        machine.keyboard().type(20 * MS, c.key);
        machine.keyboard().type(30 * MS, c.key | SCAN_RELEASE);
        if (c.modifier) machine.keyboard().type(40 * MS, c.modifier | SCAN_RELEASE);
        machine.advance_to(100 * MS);
        if (c.word < 0) {
            EXPECT_EQ(machine.bios().buffered_keys(), 0u) << c.what;
        } else {
            EXPECT_EQ(machine.bios().peek_key(), uint16_t(c.word)) << c.what;
        }
    }
}

}  // namespace
}  // namespace retrace
