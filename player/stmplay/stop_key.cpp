#include "player/stmplay/stop_key.h"

namespace retrace {

std::vector<TimedScanCode> stop_key_at(Tick when) {
    const ScriptedKey esc{when, key_for_name("esc").value()};
    return scan_codes_for({&esc, 1});
}

}  // namespace retrace
