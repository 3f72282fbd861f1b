// Runs a program on a machine until it ends, however it ends: through DOS, stopped by the
// front end or the time limit, or with an error. Every front end's runner starts programs so.
#pragma once

#include <string>

#include "platform/host/run_report.h"
#include "platform/program.h"

namespace retrace {

struct RunEnd {
    RunExit exit;
    std::string message;  // for a run-time error
};

RunEnd run_until_end(const ProgramInfo& program, Machine& machine);

}  // namespace retrace
