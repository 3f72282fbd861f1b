// What runs around the machine while a program runs: it watches the machine's frames and sound
// and may feed it keys. The headless and the window front end implement it.
#pragma once

#include "platform/machine.h"

namespace retrace {

class FrontEnd : public MachineObserver {
  public:
    // The program has ended, however it ended.
    virtual void finish() {}
};

}  // namespace retrace
