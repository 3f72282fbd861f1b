// Programs run one after another on one machine, as typed at the DOS prompt: the next finds the
// machine as the one before left it, except for the keys typed ahead, which the prompt took, and
// the drive, which shows only its own file; the run stops at the first that does not terminate.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "host/run/key_script.h"
#include "host/run/runner.h"
#include "host/run/self_executable.h"
#include "host/tests/test_program.h"
#include "platform/pc_ops.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

constexpr uint8_t LEFT_ENTRY = 7;
constexpr std::array<uint8_t, 3> LEFT_COLOUR{10, 20, 30};
constexpr uint16_t LEFT_OFFSET = 123;
constexpr uint8_t LEFT_BYTE = 0x5A;
constexpr uint16_t LEFT_DIVISOR = 149;

// Leaves mode 0x13 with a colour and a byte of video memory set and the timer fast, and ends
// once a key waits in the BIOS buffer, leaving it there.
void leave_state(Machine& machine) {
    set_video_mode(machine, 0x13);
    load_dac(machine, LEFT_ENTRY, LEFT_COLOUR);
    machine.vram_write8(LEFT_OFFSET, LEFT_BYTE);
    program_timer(machine, LEFT_DIVISOR);
    while (!machine.bios().peek_key()) machine.idle();
    machine.dos().terminate(0);
}

// What the second program finds at its start.
struct Found {
    Tick when;
    std::array<uint8_t, 3> colour;
    uint8_t byte;
    uint16_t divisor;
    size_t keys;
    bool own_file;
    bool file_before;
};
std::optional<Found> found;

void look_around(Machine& machine) {
    Found f{};
    f.when = machine.now();
    machine.out8(0x3C7, LEFT_ENTRY);
    for (uint8_t& component : f.colour) component = machine.in8(0x3C9);
    f.byte = machine.vram_read8(LEFT_OFFSET);
    f.divisor = machine.pit().divisor();
    f.keys = machine.bios().buffered_keys();
    f.own_file = machine.dos().file_exists("SECOND.EXE");
    f.file_before = machine.dos().file_exists("FIRST.EXE");
    found = f;
    machine.dos().terminate(0);
}

const std::array<ProgramInfo, 2> TWO_PROGRAMS{ProgramInfo{"first", "FIRST.EXE", &leave_state},
                                              ProgramInfo{"second", "SECOND.EXE", &look_around}};
const std::vector<uint8_t> PROGRAM_FILE{'M', 'Z'};

TEST(RunInTurn, TheNextProgramFindsTheMachineAsLeftButTheKeysTypedAheadTaken) {
    found.reset();
    Machine machine;
    // The first program ends at this key and leaves it in the buffer.
    type_scan_codes(machine.keyboard(), scan_codes_for(parse_key_script("0.2:x")));
    const SequenceEnd end = run_in_turn(machine, TWO_PROGRAMS, PROGRAM_FILE);

    EXPECT_EQ(end.exit, RunExit::TERMINATED);
    ASSERT_EQ(end.programs.size(), 2u);
    const RunReport& first = end.programs[0];
    EXPECT_EQ(first.program, "first");
    EXPECT_EQ(first.bios_keys, "x");
    EXPECT_EQ(first.timer_divisor, LEFT_DIVISOR);
    EXPECT_EQ(first.started, 0.0);

    ASSERT_TRUE(found);
    EXPECT_EQ(found->colour, LEFT_COLOUR);
    EXPECT_EQ(found->byte, LEFT_BYTE);
    EXPECT_EQ(found->divisor, LEFT_DIVISOR);
    EXPECT_EQ(found->keys, 0u);
    EXPECT_TRUE(found->own_file);
    EXPECT_FALSE(found->file_before);
    // The second starts the moment the first ended, and its share counts from there.
    const RunReport& second = end.programs[1];
    EXPECT_EQ(second.started, first.virtual_seconds);
    EXPECT_EQ(second.started, ticks_to_seconds(found->when));
    EXPECT_EQ(second.frames + first.frames, machine.frames());
    EXPECT_EQ(second.exit, RunExit::TERMINATED);
}

// Reads one key through DOS, then terminates.
void ask(Machine& machine) {
    machine.dos().read_char_with_echo();
    machine.dos().terminate(0);
}

// DOS ending a program on Ctrl-C is an end through DOS like any other: the next program runs.
TEST(RunInTurn, AProgramEndedByCtrlCAtADosCallLetsTheNextRun) {
    found.reset();
    const std::array<ProgramInfo, 2> programs{ProgramInfo{"asks", "ASKS.EXE", &ask},
                                              TWO_PROGRAMS[1]};
    Machine machine;
    type_scan_codes(machine.keyboard(), scan_codes_for(parse_key_script("0.2:ctrl+c")));
    const SequenceEnd end = run_in_turn(machine, programs, PROGRAM_FILE);
    ASSERT_EQ(end.programs.size(), 2u);
    EXPECT_EQ(end.programs[0].exit, RunExit::CTRL_C);
    EXPECT_EQ(end.programs[1].exit, RunExit::TERMINATED);
    EXPECT_EQ(end.exit, RunExit::TERMINATED);
    EXPECT_TRUE(found);
}

TEST(RunInTurn, StopsAtTheFirstProgramThatDoesNotTerminateAndNamesIt) {
    found.reset();
    const std::array<ProgramInfo, 2> programs{testing::FAILS, TWO_PROGRAMS[1]};
    Machine machine;
    const SequenceEnd end = run_in_turn(machine, programs, read_own_executable());
    EXPECT_EQ(end.exit, RunExit::ERROR);
    EXPECT_EQ(end.message, "test: the test program failed\non purpose");
    ASSERT_EQ(end.programs.size(), 1u);
    EXPECT_EQ(end.programs[0].exit, RunExit::ERROR);
    EXPECT_FALSE(found);
}

}  // namespace
}  // namespace retrace
