// The lzhuf command: packs and unpacks single LZHUF streams and lists and extracts the members
// of a built finale program file.
#pragma once

#include <iosfwd>
#include <span>

namespace retrace::lzhuf {

extern const char* const LZHUF_USAGE;

// Runs the command line after the program's name; returns the exit status. Results go to
// `out`, the one-line message of a failure to standard error.
int run_lzhuf_command(std::span<const char* const> args, std::ostream& out);

}  // namespace retrace::lzhuf
