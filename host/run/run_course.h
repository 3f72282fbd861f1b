// The course of a run as its keys make it: when each program starts, and where the run ends.
// Learnt by running the programs headless on a machine of their own, which for the whole demo
// takes a fraction of a second. And finding frames among the retraces of a run.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/run/key_script.h"
#include "platform/program.h"

namespace retrace {

struct RunCourse {
    std::vector<Tick> program_starts;  // one for each program that started
    Tick end = 0;                      // where the run ended, or where looking ahead stopped
    bool ended = false;                // the run ends at `end`
};

// Of the retraces of a run's frames, in order: the one of the frame on display at `when`, the
// last one at or before it (the first before any; 0 when there is none).
Tick frame_at(std::span<const Tick> retraces, Tick when);
// The retrace of the frame before the one completed at `retrace`.
std::optional<Tick> frame_before(std::span<const Tick> retraces, Tick retrace);

// Runs a command's programs as the runner does, on fresh machines fitted as `config` says.
class RunSurveyor {
  public:
    RunSurveyor(std::span<const ProgramInfo> programs, std::span<const uint8_t> program_file,
                const MachineConfig& config)
        : programs_(programs), program_file_(program_file), config_(config) {}

    // The course of the run with `keys`, up to the moment `until` at the latest.
    RunCourse survey(std::span<const ScriptedKey> keys, Tick until) const;

  private:
    std::span<const ProgramInfo> programs_;
    std::span<const uint8_t> program_file_;
    MachineConfig config_;
};

}  // namespace retrace
