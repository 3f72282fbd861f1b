#include "host/run/run_course.h"

#include <algorithm>

#include "host/run/program_run.h"

namespace retrace {
namespace {

// Notes when frames complete; the sound goes nowhere, in blocks for speed.
class RetraceLog : public MachineObserver {
  public:
    explicit RetraceLog(std::vector<Tick>& retraces) : retraces_(retraces) {}
    void on_vertical_retrace(Tick when) override { retraces_.push_back(when); }
    bool takes_sound_in_blocks() const override { return true; }

  private:
    std::vector<Tick>& retraces_;
};

}  // namespace

Tick RunCourse::frame_at(Tick when) const {
    const auto after = std::upper_bound(retraces.begin(), retraces.end(), when);
    if (after != retraces.begin()) return *(after - 1);
    return retraces.empty() ? 0 : retraces.front();
}

std::optional<Tick> RunCourse::frame_before(Tick retrace) const {
    const auto at = std::lower_bound(retraces.begin(), retraces.end(), retrace);
    if (at == retraces.begin()) return std::nullopt;
    return *(at - 1);
}

size_t RunCourse::program_at(Tick when) const {
    const auto after = std::upper_bound(program_starts.begin(), program_starts.end(), when);
    return after == program_starts.begin()
               ? 0
               : static_cast<size_t>(after - program_starts.begin() - 1);
}

RunCourse RunSurveyor::survey(std::span<const ScriptedKey> keys, Tick until) const {
    RunCourse course;
    Machine machine(config_);
    RetraceLog log(course.retraces);
    type_scan_codes(machine.keyboard(), scan_codes_for(keys));
    machine.set_deadline(until);
    machine.set_observer(&log);
    const SequenceEnd end = run_in_turn(machine, programs_, program_file_);
    machine.set_observer(nullptr);
    for (const RunReport& program : end.programs) {
        course.program_starts.push_back(seconds_to_ticks(program.started.value_or(0)));
    }
    course.end = machine.now();
    course.ended = end.exit != RunExit::TIMEOUT;
    return course;
}

}  // namespace retrace
