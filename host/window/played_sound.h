// The sound that a front end plays aloud (the window's audio device, the page's audio
// context), as moving about in a run needs it.
#pragma once

#include "platform/clock.h"

namespace retrace {

class PlayedSound {
  public:
    // Stops the sound within a few milliseconds (a pause, a seek).
    virtual void fade_out() = 0;
    // Sound goes on from virtual time `from` (after a pause or a seek).
    virtual void restart(Tick from) = 0;

  protected:
    ~PlayedSound() = default;
};

}  // namespace retrace
