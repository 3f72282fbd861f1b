#include "platform/cpu_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace retrace {
namespace {

// However the counts vary, the ticks handed out add up to the whole ticks of all the cycles
// so far: a stretch that repeats the last count and one that changes it carry alike, on a CPU
// as fast per cycle as a 486 and on ones slower and faster per cycle.
class CpuClockOf : public ::testing::TestWithParam<std::pair<uint32_t, uint32_t>> {};

TEST_P(CpuClockOf, TicksAddUpToTheWholeTicksOfAllCyclesSoFar) {
    const auto [CPU_HZ, PER_100] = GetParam();
    CpuClock clock(CPU_HZ, PER_100);
    const uint32_t counts[] = {140, 140, 140, 0, 140, 540, 540, 140, 940, 1, 1, 1, 33'000'000, 140};
    uint64_t cycles = 0;
    Tick ticks = 0;
    for (int pass = 0; pass < 50; ++pass) {
        for (uint32_t count : counts) {
            cycles += count;
            ticks += clock.ticks_for(count);
            ASSERT_EQ(ticks, cycles * PER_100 * MASTER_HZ / (uint64_t{CPU_HZ} * 100))
                << "after " << cycles << " cycles";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cpus, CpuClockOf,
                         ::testing::Values(std::pair{33'000'000u, 100u},
                                           std::pair{16'000'000u, 267u},
                                           std::pair{90'000'000u, 60u}));

}  // namespace
}  // namespace retrace
