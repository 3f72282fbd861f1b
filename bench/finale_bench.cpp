// A whole headless finale run with music, as `finale --headless --keys 0.5:y` runs it from its
// program file (archive included), no outputs kept; the rate is virtual seconds per host second.
// And one frame of the closing effect, half frames and steps alike.
#include <memory>

#include "bench/headless_run.h"
#include "finale/finale.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

void BM_FinaleHeadlessRunWithMusic(benchmark::State& state) {
    measure_headless_run(state, {&FINALE_PROGRAM, 1}, "0.5:y",
                         read_program_file(FINALE_PROGRAM_FILE));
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
