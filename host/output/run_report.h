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

enum class RunExit { TERMINATED, TIMEOUT, CLOSED, ERROR };

struct RunReport {
    std::string program;
    RunExit exit = RunExit::TERMINATED;
    double virtual_seconds = 0;
    uint64_t frames = 0;
    int video_mode = 0;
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
