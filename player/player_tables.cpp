#include "player/player_tables.h"

namespace retrace {

Step period_to_step(uint16_t period, uint16_t rate) {
    if (period < MIN_PERIOD) return {};
    const uint32_t f = PERIOD_CLOCK / period;
    const uint32_t integer = f / rate;
    const uint32_t r = f % rate;
    const uint32_t fraction = (r << 16) / rate;
    return {static_cast<uint16_t>(integer), static_cast<uint16_t>(fraction)};
}

}  // namespace retrace
