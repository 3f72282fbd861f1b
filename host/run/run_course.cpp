#include "host/run/run_course.h"

#include <algorithm>

#include "host/run/program_run.h"

namespace retrace {

Tick frame_at(std::span<const Tick> retraces, Tick when) {
    const auto after = std::upper_bound(retraces.begin(), retraces.end(), when);
    if (after != retraces.begin()) return *(after - 1);
    return retraces.empty() ? 0 : retraces.front();
}

std::optional<Tick> frame_before(std::span<const Tick> retraces, Tick retrace) {
    const auto at = std::lower_bound(retraces.begin(), retraces.end(), retrace);
    if (at == retraces.begin()) return std::nullopt;
    return *(at - 1);
}

RunCourse RunSurveyor::survey(std::span<const ScriptedKey> keys, Tick until) const {
    RunCourse course;
    Machine machine(config_);
    type_scan_codes(machine.keyboard(), scan_codes_for(keys));
    machine.set_deadline(until);
    const SequenceEnd end = run_in_turn(machine, programs_, program_file_);
    for (const RunReport& program : end.programs) {
        course.program_starts.push_back(seconds_to_ticks(program.started.value_or(0)));
    }
    course.end = machine.now();
    course.ended = end.exit != RunExit::TIMEOUT;
    return course;
}

}  // namespace retrace
