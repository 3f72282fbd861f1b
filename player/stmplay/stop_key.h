// The key press with which the host ends stmplay's program (which waits for any key): Esc,
// pressed at a virtual time and released a moment later.
#pragma once

#include <vector>

#include "platform/clock.h"
#include "platform/host/key_script.h"

namespace retrace {

std::vector<TimedScanCode> stop_key_at(Tick when);

}  // namespace retrace
