// A whole headless zoomer run with Space at 3 s and no outputs kept, as `zoomer --headless
// --keys 3:space` runs it; the rate is virtual seconds per host second.
#include <benchmark/benchmark.h>

#include <array>

#include "platform/host/headless_front_end.h"
#include "platform/host/options.h"
#include "zoomer/zoomer.h"

namespace retrace {
namespace {

void BM_ZoomerHeadlessRun(benchmark::State& state) {
    const std::array<const char*, 3> args{"--headless", "--keys", "3:space"};
    const HostOptions options = parse_host_options(args);
    const std::vector<TimedScanCode> keys = scan_codes_for(options.keys);
    double virtual_seconds = 0;
    for (auto _ : state) {
        Machine machine;
        Recorder recorder(options);
        HeadlessFrontEnd front_end(machine, recorder, keys);
        machine.set_observer(&front_end);
        try {
            run_zoomer(machine);
        } catch (const ProgramTerminated&) {
        }
        virtual_seconds += ticks_to_seconds(machine.now());
    }
    state.counters["virtual_seconds_per_second"] =
        benchmark::Counter(virtual_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ZoomerHeadlessRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace retrace
