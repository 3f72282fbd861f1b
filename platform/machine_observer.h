// Host hooks, called from inside the machine at the virtual time of the event.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace retrace {

class MachineObserver {
  public:
    virtual ~MachineObserver() = default;
    // The beam entered the vertical retrace: the frame just scanned is complete.
    virtual void on_vertical_retrace(Tick) {}
    // A byte reached the Sound Blaster's DAC or the Covox.
    virtual void on_sound_byte(Tick, uint8_t) {}
};

}  // namespace retrace
