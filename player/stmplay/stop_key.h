// The key press with which the host ends stmplay's program (which waits for any key): Esc,
// pressed at a virtual time and released a moment later.
#pragma once

#include <vector>

#include "host/run/key_script.h"
#include "platform/clock.h"

namespace retrace {

std::vector<TimedScanCode> stop_key_at(Tick when);

}  // namespace retrace
