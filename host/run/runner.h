// Runs a command's programs on a virtual PC fitted as the options say, in the front end they
// choose, one after another as typed at the DOS prompt; audits the machine after each, completes
// the outputs and writes the report.
#pragma once

#include <cstdint>
#include <span>

#include "host/run/options.h"
#include "host/run/program_run.h"
#include "platform/program.h"

namespace retrace {

// The process exit status for each way a run ends.
constexpr int EXIT_STATUS_OK = 0;
constexpr int EXIT_STATUS_ERROR = 1;
constexpr int EXIT_STATUS_USAGE = 2;
constexpr int EXIT_STATUS_TIMEOUT = 3;

// `program_file` is what the virtual drive shows each program under its DOS name. Errors go
// to standard error as one line. Returns the exit status.
int run_command(const ProgramSequence& command, const HostOptions& options,
                std::span<const uint8_t> program_file);

}  // namespace retrace
