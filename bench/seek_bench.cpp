// What moving about in a window run of the whole demo costs: a seek back replays the demo on a
// fresh machine up to the frame sought, which is then scanned out (the target is a quarter of
// a second for any frame); the timeline looks the run's course up again after a key typed live.
#include <benchmark/benchmark.h>

#include "bench/headless_run.h"
#include "demo/demo.h"
#include "host/run/program_run.h"
#include "host/run/run_course.h"

namespace retrace {
namespace {

constexpr const char* SHOW_KEYS = "3:1,50:space,62:x,90:y";

// Runs to the frame at `target` and scans it out, as the window does after a seek.
class RunAheadTo : public MachineObserver {
  public:
    RunAheadTo(Machine& machine, Tick target) : machine_(machine), target_(target) {}
    void on_vertical_retrace(Tick when) override {
        if (when < target_) return;
        machine_.vga().scan_out(frame_);
        throw RunStopped{RunStopped::Reason::CLOSED};
    }
    bool takes_sound_in_blocks() const override { return true; }

  private:
    Machine& machine_;
    Tick target_;
    Frame frame_;
};

// A seek back to the last frame of the whole show: a replay on a fresh machine.
void BM_DemoSeekBackToItsLastFrame(benchmark::State& state) {
    const std::vector<uint8_t> file = read_program_file(DEMO_PROGRAM_FILE);
    const std::vector<ScriptedKey> keys = parse_key_script(SHOW_KEYS);
    const Tick last_frame = seconds_to_ticks(121.75);
    for (auto _ : state) {
        Machine machine;
        RunAheadTo observer(machine, last_frame);
        type_scan_codes(machine.keyboard(), scan_codes_for(keys));
        machine.set_observer(&observer);
        run_in_turn(machine, DEMO.programs, file);
        machine.set_observer(nullptr);
    }
}
BENCHMARK(BM_DemoSeekBackToItsLastFrame)->Unit(benchmark::kMillisecond);

// Looking up the course of the whole show anew, as after a key typed live.
void BM_DemoCourseLookup(benchmark::State& state) {
    const std::vector<uint8_t> file = read_program_file(DEMO_PROGRAM_FILE);
    const std::vector<ScriptedKey> keys = parse_key_script(SHOW_KEYS);
    const RunSurveyor surveyor(DEMO.programs, file, MachineConfig{});
    for (auto _ : state) {
        const RunCourse course = surveyor.survey(keys, seconds_to_ticks(150));
        benchmark::DoNotOptimize(course.end);
    }
}
BENCHMARK(BM_DemoCourseLookup)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace retrace
