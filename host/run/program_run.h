// Runs programs on a machine until they end, however they end: through DOS, stopped by the
// front end or the time limit, or with an error. Every front end's runner starts programs so.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/output/run_report.h"
#include "platform/program.h"

namespace retrace {

struct RunEnd {
    RunExit exit;
    std::string message;  // for a run-time error
};

// Unwinds a run when its viewer goes back in time: the run starts over on a fresh machine and
// runs ahead to the retrace `target` (a replay: the machine is deterministic). Passes through
// run_until_end and run_in_turn to the runner.
struct ReplayRequested {
    Tick target;
};

RunEnd run_until_end(const ProgramInfo& program, Machine& machine);

// How programs run in turn ended: an entry for each program that started (how it ended, and
// the machine audited right after), and the end of the whole run, which is that of the first
// program that did not end through DOS, or else of the last.
struct SequenceEnd {
    RunExit exit = RunExit::TERMINATED;
    std::string message;  // for a run-time error
    std::vector<RunReport> programs;
};

// Starts each program on `machine` in turn (Machine::start_program, with `program_file` as its
// own file) and runs it until it ends; stops at the first that does not end through DOS.
// Nothing of the machine is reset between programs.
// The program on screen among a command's programs: the one whose file the drive holds.
const ProgramInfo& program_on_screen(const ProgramSequence& command, Machine& machine);

SequenceEnd run_in_turn(Machine& machine, std::span<const ProgramInfo> programs,
                        std::span<const uint8_t> program_file);

}  // namespace retrace
