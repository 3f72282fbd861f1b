// Counts of the interrupts the machine has served, for observers: how many requests each IRQ
// line had served, and how much virtual time went by inside interrupt handlers.
#pragma once

#include <array>
#include <cstdint>

#include "platform/clock.h"

namespace retrace {

struct InterruptStats {
    std::array<uint64_t, 8> served{};  // by IRQ line
    Tick in_handlers = 0;              // from entry to return of the outermost handler
};

}  // namespace retrace
