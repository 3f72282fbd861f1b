// Converts CPU cycles into master ticks, carrying the fraction of a tick from one conversion to
// the next so that no time is lost over many short stretches of computation.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace retrace {

class CpuClock {
  public:
    explicit CpuClock(uint32_t cpu_hz) : cpu_hz_(cpu_hz) {}

    // The ticks that `cycles` more cycles complete.
    Tick ticks_for(uint32_t cycles) {
        // A handler spends the same count at every call: its whole ticks and its fraction
        // are divided out once, and each call only adds the carried fraction.
        if (cycles != last_cycles_) {
            const uint64_t scaled = uint64_t{cycles} * MASTER_HZ;
            last_cycles_ = cycles;
            whole_ticks_ = scaled / cpu_hz_;
            fraction_ = scaled % cpu_hz_;
        }
        Tick ticks = whole_ticks_;
        remainder_ += fraction_;
        if (remainder_ >= cpu_hz_) {
            remainder_ -= cpu_hz_;
            ++ticks;
        }
        return ticks;
    }

  private:
    uint64_t cpu_hz_;
    uint64_t remainder_ = 0;  // of cycles * MASTER_HZ, below cpu_hz_
    uint32_t last_cycles_ = 0;
    Tick whole_ticks_ = 0;
    uint64_t fraction_ = 0;
};

}  // namespace retrace
