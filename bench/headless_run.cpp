#include "bench/headless_run.h"

#include <array>
#include <fstream>
#include <iterator>

#include "host/run/headless_front_end.h"
#include "host/run/options.h"
#include "host/run/runner.h"

namespace retrace {

void measure_headless_run(benchmark::State& state, std::span<const ProgramInfo> programs,
                          const char* keys, std::span<const uint8_t> program_file) {
    const std::array<const char*, 3> args{"--headless", "--keys", keys};
    const HostOptions options = parse_host_options(args);
    const std::vector<TimedScanCode> scan_codes = scan_codes_for(options.keys);
    double virtual_seconds = 0;
    for (auto _ : state) {
        Machine machine;
        Recorder recorder(options);
        HeadlessFrontEnd front_end(machine, recorder, scan_codes);
        machine.set_observer(&front_end);
        if (run_in_turn(machine, programs, program_file).exit != RunExit::TERMINATED) {
            state.SkipWithError("the run did not end through DOS");
            break;
        }
        virtual_seconds += ticks_to_seconds(machine.now());
    }
    state.counters["virtual_seconds_per_second"] =
        benchmark::Counter(virtual_seconds, benchmark::Counter::kIsRate);
}

std::vector<uint8_t> read_program_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace retrace
