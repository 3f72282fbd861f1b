// A whole headless demo run with the answers of a whole show, as `demo --headless --keys
// 3:1,50:space,62:x,90:y` runs it from its program file (archive included).
#include "bench/headless_run.h"
#include "demo/demo.h"

namespace retrace {
namespace {

void BM_DemoHeadlessRun(benchmark::State& state) {
    measure_headless_run(state, DEMO.programs, "3:1,50:space,62:x,90:y",
                         read_program_file(DEMO_PROGRAM_FILE));
}
BENCHMARK(BM_DemoHeadlessRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace retrace
