// Whole headless runs for the benchmarks: programs run in turn as the host runs them, with a key
// script and no outputs kept; the rate is virtual seconds per host second.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/program.h"

namespace retrace {

// Runs `programs` once per benchmark iteration, each seeing `program_file` as its own file, and
// sets the counter virtual_seconds_per_second.
void measure_headless_run(benchmark::State& state, std::span<const ProgramInfo> programs,
                          const char* keys, std::span<const uint8_t> program_file = {});

// A built program file (one that carries the finale's archive).
std::vector<uint8_t> read_program_file(const char* path);

}  // namespace retrace
