// The host command line of every program and of the demo (headless and window front ends, key
// script, shots, frames, sound, report) around one ProgramInfo. Returns the process exit status.
#pragma once

#include "platform/program.h"

namespace retrace {

int host_main(const ProgramInfo& program, int argc, char** argv);
// The same for a command that runs several programs in turn; times count from its start.
int host_main(const ProgramSequence& command, int argc, char** argv);

}  // namespace retrace
