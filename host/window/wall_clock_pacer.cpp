#include "host/window/wall_clock_pacer.h"

namespace retrace {

WallClockPacer::Clock::duration WallClockPacer::wait_before(Tick virtual_now,
                                                            Clock::time_point wall_now) {
    if (!started_) {
        started_ = true;
        virtual_origin_ = virtual_now;
        wall_origin_ = wall_now;
        return Clock::duration::zero();
    }
    const auto virtual_elapsed = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(ticks_to_seconds(virtual_now - virtual_origin_)));
    const Clock::time_point due = wall_origin_ + virtual_elapsed;
    if (wall_now - due > MAX_LAG) {
        virtual_origin_ = virtual_now;
        wall_origin_ = wall_now;
        return Clock::duration::zero();
    }
    return due > wall_now ? due - wall_now : Clock::duration::zero();
}

}  // namespace retrace
