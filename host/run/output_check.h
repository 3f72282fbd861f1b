// Checks, before the run, that every output the command line names can be written, so that a
// long run never ends in a file that cannot be opened.
#pragma once

#include "host/run/options.h"

namespace retrace {

// Opens (without truncating) or creates each output file, and creates the frames directory.
// Files that did not exist are removed again. Throws std::runtime_error naming the first bad
// path and the system's reason.
void check_outputs_writable(const HostOptions& options);

}  // namespace retrace
