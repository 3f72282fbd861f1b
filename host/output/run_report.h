// The JSON report of a run: how it ended and the machine's state audited at exit; for a run
// of several programs, an entry of the same fields for each, audited when it ended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace retrace {

// How a run ended: through DOS (terminated by the program, or by DOS on a Ctrl-C typed at a
// console call), stopped by the time limit or the user, or with an error.
enum class RunExit { TERMINATED, CTRL_C, TIMEOUT, CLOSED, ERROR };

// The program ended through DOS, one way or the other.
constexpr bool ended_through_dos(RunExit exit) {
    return exit == RunExit::TERMINATED || exit == RunExit::CTRL_C;
}

struct RunReport {
    std::string program;
    RunExit exit = RunExit::TERMINATED;
    double virtual_seconds = 0;
    uint64_t frames = 0;
    // The BIOS mode whose registers the VGA holds at the audit (19 for 0x13, 3 for text mode);
    // empty when they are no BIOS mode's (a tweaked mode), written as "tweaked".
    std::optional<int> video_mode{};
    int timer_divisor = 0;
    bool vectors_restored = false;  // vectors 8 and 9 hold the BIOS handlers again
    SoundDevice sound_device = SoundDevice::NONE;
    uint64_t samples = 0;
    std::string bios_keys;  // characters left in the BIOS keyboard buffer
    // Frames whose picture came a retrace late (platform/cpu_load.h), those of them whose wait
    // missed a retrace behind an interrupt handler, and the share of virtual time spent outside
    // the waits for the retrace and for keys.
    uint64_t late_frames = 0;
    uint64_t missed_retraces = 0;
    double busy = 0;
    // An entry of a run of several programs has the time the program started (and its
    // virtual_seconds, frames and samples are its own share).
    std::optional<double> started{};
    // The entries of a run of several programs, in the order they ran.
    std::optional<std::vector<RunReport>> programs{};
};

// The whole run, audited at its end.
RunReport audit_machine(std::string_view program, RunExit exit, Machine& machine);
// The program that just ended: the machine audited now, the counts its own since it started.
RunReport audit_program(std::string_view program, RunExit exit, Machine& machine);

// One JSON object, one field a line, in a fixed order; the entries of `programs` as objects in
// an array, each with `started` after its `program`.
std::string to_json(const RunReport& report);

// A JSON string literal, quotes included.
std::string json_string(std::string_view text);

// Throws std::runtime_error when the file cannot be written.
void write_text_file(const std::string& path, std::string_view text);

}  // namespace retrace
