#include "platform/cpu_clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace retrace {
namespace {

// However the counts vary, the ticks handed out add up to the whole ticks of all the cycles
// so far: a stretch that repeats the last count and one that changes it carry alike.
TEST(CpuClock, TicksAddUpToTheWholeTicksOfAllCyclesSoFar) {
    constexpr uint32_t CPU_HZ = 33'000'000;
    CpuClock clock(CPU_HZ);
    const uint32_t counts[] = {140, 140, 140, 0, 140, 540, 540, 140, 940, 1, 1, 1, 33'000'000, 140};
    uint64_t cycles = 0;
    Tick ticks = 0;
    for (int pass = 0; pass < 50; ++pass) {
        for (uint32_t count : counts) {
            cycles += count;
            ticks += clock.ticks_for(count);
            ASSERT_EQ(ticks, cycles * MASTER_HZ / CPU_HZ) << "after " << cycles << " cycles";
        }
    }
}

}  // namespace
}  // namespace retrace
