// Counts of the interrupts the machine has served, for observers: how many requests each IRQ
// line had served (the time spent in handlers is the CPU load's).
#pragma once

#include <array>
#include <cstdint>


namespace retrace {

struct InterruptStats {
    std::array<uint64_t, 8> served{};  // by IRQ line
};

}  // namespace retrace
