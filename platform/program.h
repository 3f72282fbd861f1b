// What the runner needs to know of a program: its names, its entry point, and what its --help
// tells a user. The entry point runs the whole program on the machine and ends by DOS
// terminate (ProgramTerminated).
#pragma once

#include <span>

#include "platform/machine.h"

namespace retrace {

struct ProgramInfo {
    const char* name;      // "zoomer"
    const char* dos_name;  // "ZOOMER.EXE": the program's own file on the virtual drive
    void (*run)(Machine& machine);
    // For --help, a line each: what the program does, and the keys it takes ("" leaves the
    // line out).
    const char* summary = "";
    const char* keys = "";
};

// A host command that runs several programs one after another on one machine, each as if
// typed at the DOS prompt when the one before has ended (the demo), under its own name and
// --help lines.
struct ProgramSequence {
    const char* name;  // "demo"
    std::span<const ProgramInfo> programs;
    const char* summary = "";
    const char* keys = "";
};

}  // namespace retrace
