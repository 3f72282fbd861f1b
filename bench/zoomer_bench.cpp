// A whole headless zoomer run with Space at 3 s and no outputs kept, as `zoomer --headless
// --keys 3:space` runs it.
#include "bench/headless_run.h"
#include "zoomer/zoomer.h"

namespace retrace {
namespace {

void BM_ZoomerHeadlessRun(benchmark::State& state) {
    measure_headless_run(state, {&ZOOMER_PROGRAM, 1}, "3:space");
}
BENCHMARK(BM_ZoomerHeadlessRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace retrace
