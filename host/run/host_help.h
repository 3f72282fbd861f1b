// What `--help` prints for a program (or the demo) run by the host: usage, what the program does
// and the keys it takes, the host's options, and the exit statuses.
#pragma once

#include <string>

#include "platform/program.h"

namespace retrace {

std::string host_help(const ProgramSequence& command);

}  // namespace retrace
