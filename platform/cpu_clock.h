// Converts CPU work, counted in 486 cycles, into master ticks on the modelled CPU: scaled by the
// CPU's cycles per 486 cycle and divided by its clock. The fraction of a tick is carried from
// one conversion to the next so that no time is lost over many short stretches of computation.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace retrace {

class CpuClock {
  public:
    // `cycles_per_100` cycles of this CPU do the work of 100 cycles of a 486.
    explicit CpuClock(uint32_t cpu_hz, uint32_t cycles_per_100 = 100)
        : cycles_per_100_(cycles_per_100), divisor_(uint64_t{cpu_hz} * 100) {}

    // The ticks that `cycles` more 486 cycles of work complete.
    Tick ticks_for(uint32_t cycles) {
        // A handler spends the same count at every call: its whole ticks and its fraction
        // are divided out once, and each call only adds the carried fraction.
        if (cycles != last_cycles_) {
            const uint64_t scaled = uint64_t{cycles} * cycles_per_100_ * MASTER_HZ;
            last_cycles_ = cycles;
            whole_ticks_ = scaled / divisor_;
            fraction_ = scaled % divisor_;
        }
        Tick ticks = whole_ticks_;
        remainder_ += fraction_;
        if (remainder_ >= divisor_) {
            remainder_ -= divisor_;
            ++ticks;
        }
        return ticks;
    }

  private:
    uint64_t cycles_per_100_;
    uint64_t divisor_;        // the CPU's clock times 100
    uint64_t remainder_ = 0;  // of cycles * cycles_per_100_ * MASTER_HZ, below divisor_
    uint32_t last_cycles_ = 0;
    Tick whole_ticks_ = 0;
    uint64_t fraction_ = 0;
};

}  // namespace retrace
