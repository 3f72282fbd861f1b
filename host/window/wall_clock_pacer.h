// Paces virtual time to the host's clock: one virtual second takes one real second.
#pragma once

#include <chrono>

#include "platform/clock.h"

namespace retrace {

class WallClockPacer {
  public:
    using Clock = std::chrono::steady_clock;
    // Further behind than this (a slow host, a window being dragged), the pacer lets the lost
    // time go instead of running flat out to catch up.
    static constexpr Clock::duration MAX_LAG = std::chrono::milliseconds(250);

    // How long to wait at `wall_now` before virtual time `virtual_now` is due.
    Clock::duration wait_before(Tick virtual_now, Clock::time_point wall_now);
    // The next call starts pacing afresh (after a pause or a jump in virtual time).
    void restart() { started_ = false; }

  private:
    bool started_ = false;
    Tick virtual_origin_ = 0;
    Clock::time_point wall_origin_;
};

}  // namespace retrace
