// Runs a command's programs on a virtual PC fitted as the options say, in the front end they
// choose, one after another as typed at the DOS prompt; audits the machine after each, completes
// the outputs and writes the report.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/host/options.h"
#include "platform/host/run_report.h"
#include "platform/program.h"

namespace retrace {

// The process exit status for each way a run ends.
constexpr int EXIT_STATUS_OK = 0;
constexpr int EXIT_STATUS_ERROR = 1;
constexpr int EXIT_STATUS_USAGE = 2;
constexpr int EXIT_STATUS_TIMEOUT = 3;

// How programs run in turn ended: an entry for each program that started (how it ended, and
// the machine audited right after), and the end of the whole run, which is that of the first
// program that did not terminate through DOS.
struct SequenceEnd {
    RunExit exit = RunExit::TERMINATED;
    std::string message;  // for a run-time error
    std::vector<RunReport> programs;
};

// Starts each program on `machine` in turn (Machine::start_program, with `program_file` as its
// own file) and runs it until it ends; stops at the first that does not terminate through DOS.
// Nothing of the machine is reset between programs.
SequenceEnd run_in_turn(Machine& machine, std::span<const ProgramInfo> programs,
                        std::span<const uint8_t> program_file);

// `program_file` is what the virtual drive shows each program under its DOS name. Errors go
// to standard error as one line. Returns the exit status.
int run_command(const ProgramSequence& command, const HostOptions& options,
                std::span<const uint8_t> program_file);

}  // namespace retrace
