// The commands of a cell's byte 2, low nibble. The others (7-9, 11-15) are ignored.
#pragma once

#include <cstdint>

namespace retrace {

enum RowCommand : uint8_t {
    SET_SPEED = 1,
    POSITION_JUMP = 2,
    PATTERN_BREAK = 3,
    VOLUME_SLIDE = 4,
    PORTAMENTO_DOWN = 5,
    PORTAMENTO_UP = 6,
    ARPEGGIO = 10,
};

}  // namespace retrace
