// greetings: one frame of the effect's work, the picture upload, and a whole headless run of
// a minute of the effect with music, as `greetings --headless --keys 0.5:1,60.5:space` runs it.
#include <benchmark/benchmark.h>

#include "bench/headless_run.h"
#include "greetings/greetings.h"

namespace retrace {
namespace {

// A frame's steps after the retrace wait, with every step doing its full work: the cycling
// uploads and fades each frame, the sway moves, the column is drawn.
void BM_GreetingsEffectFrame(benchmark::State& state) {
    Machine machine;
    Greetings greetings(machine, embedded_greetings_data());
    greetings.set_tweaked_mode(greetings.crtc_table_570);
    greetings.palette_state = PaletteState::CYCLING;
    greetings.cycle_waiting = false;
    greetings.sway_active = 1;
    for (auto _ : state) {
        greetings.cycle_step();
        greetings.palette_step();
        greetings.sway_step();
        greetings.draw_text_column();
        greetings.shift_text_column();
        greetings.add_text_column();
    }
}
BENCHMARK(BM_GreetingsEffectFrame)->Unit(benchmark::kMicrosecond);

void BM_GreetingsPictureUpload(benchmark::State& state) {
    Machine machine;
    Greetings greetings(machine, embedded_greetings_data());
    greetings.set_tweaked_mode(greetings.crtc_table_570);
    for (auto _ : state) {
        greetings.upload_picture(greetings.default_settings.picture_offset,
                                 greetings.default_settings.start_address);
    }
}
BENCHMARK(BM_GreetingsPictureUpload)->Unit(benchmark::kMillisecond);

void BM_GreetingsHeadlessMinute(benchmark::State& state) {
    measure_headless_run(state, {&GREETINGS_PROGRAM, 1}, "0.5:1,60.5:space");
}
BENCHMARK(BM_GreetingsHeadlessMinute)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace retrace
