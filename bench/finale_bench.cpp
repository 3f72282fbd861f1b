// A whole headless finale run with music, as `finale --headless --keys 0.5:y` runs it from its
// program file (archive included), no outputs kept; the rate is virtual seconds per host second.
// And one frame of the closing effect, half frames and steps alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "finale/finale.h"
#include "platform/host/headless_front_end.h"
#include "platform/host/options.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

void BM_FinaleHeadlessRunWithMusic(benchmark::State& state) {
    std::ifstream in(FINALE_PROGRAM_FILE, std::ios::binary);
    const std::vector<uint8_t> program_file{std::istreambuf_iterator<char>(in), {}};
    const std::array<const char*, 3> args{"--headless", "--keys", "0.5:y"};
    const HostOptions options = parse_host_options(args);
    const std::vector<TimedScanCode> keys = scan_codes_for(options.keys);
    double virtual_seconds = 0;
    for (auto _ : state) {
        Machine machine(
            MachineConfig{.program_dos_name = "FINALE.EXE", .program_file = program_file});
        Recorder recorder(options);
        HeadlessFrontEnd front_end(machine, recorder, keys);
        machine.set_observer(&front_end);
        try {
            run_finale(machine);
        } catch (const ProgramTerminated&) {
        }
        virtual_seconds += ticks_to_seconds(machine.now());
    }
    state.counters["virtual_seconds_per_second"] =
        benchmark::Counter(virtual_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FinaleHeadlessRunWithMusic)->Unit(benchmark::kMillisecond);

void BM_ClosingEffectFrame(benchmark::State& state) {
    Machine machine;
    set_video_mode(machine, 0x13);
    std::unique_ptr<ClosingEffect> effect;
    const auto start = [&] {
        effect = std::make_unique<ClosingEffect>(machine);
        for (size_t i = 0; i < effect->canvas.size(); ++i) effect->canvas[i] = i % 251;
    };
    start();
    for (auto _ : state) {
        effect->effect_frame();
        if (effect->exit_flag != 0) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ClosingEffectFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace retrace
