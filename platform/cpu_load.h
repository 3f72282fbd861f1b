// Where the CPU's virtual time goes: into work, or into the foreground's waits (for the
// vertical retrace, or for a key at the BIOS or DOS). Interrupt handlers that run while the
// foreground waits are work.
//
// Also counts the late frames: retrace waits that end more than one retrace after the retrace
// wait before ended, so that the frame's picture came a whole frame later than the retrace it
// was drawn for. Either the frame's work ran past the next retrace's start and its wait began
// after that retrace (work that ends inside the retrace is still in time: the wait sees it and
// returns at once), or an interrupt handler held the CPU through the whole retrace, so that
// the polling never saw it: those are also counted apart, as missed retraces.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace retrace {

class CpuLoad {
  public:
    // Interrupt handlers, from the entry's cost to the return; they may nest.
    void handler_entered(Tick now) {
        if (handler_depth_++ == 0) handler_since_ = now;
    }
    void handler_left(Tick now) {
        if (--handler_depth_ == 0) handler_ticks_ += now - handler_since_;
    }

    // A wait of the foreground. `frames` counts the retraces begun so far. A wait inside a
    // handler, or inside another wait, is work.
    void wait_began(Tick now, uint64_t frames) {
        if (wait_depth_++ > 0 || handler_depth_ > 0) return;
        outer_wait_ = true;
        wait_since_ = now;
        handler_ticks_at_wait_ = handler_ticks(now);
        frames_at_wait_begin_ = frames;
    }
    void wait_ended(Tick now, uint64_t frames, bool for_retrace) {
        if (--wait_depth_ > 0 || !outer_wait_) return;
        outer_wait_ = false;
        waited_ += idle_in_wait(now);
        if (!for_retrace) return;
        if (retrace_waited_ && frames - frames_at_retrace_wait_end_ > 1) {
            ++late_frames_;
            missed_retraces_ += frames - frames_at_wait_begin_ > 1;
        }
        retrace_waited_ = true;
        frames_at_retrace_wait_end_ = frames;
    }
    // A new program's first retrace wait is never late.
    void forget_last_retrace_wait() { retrace_waited_ = false; }

    // A retrace began: the frame that ended there had this much work.
    void frame_ended(Tick now) {
        const Tick busy = busy_ticks(now);
        last_frame_busy_ = busy - busy_at_last_frame_;
        busy_at_last_frame_ = busy;
    }

    // Since power-on.
    Tick busy_ticks(Tick now) const { return now - waited_ticks(now); }
    Tick waited_ticks(Tick now) const { return waited_ + (outer_wait_ ? idle_in_wait(now) : 0); }
    uint64_t late_frames() const { return late_frames_; }
    uint64_t missed_retraces() const { return missed_retraces_; }
    Tick last_frame_busy() const { return last_frame_busy_; }

    // Time inside interrupt handlers since power-on.
    Tick handler_ticks(Tick now) const {
        return handler_ticks_ + (handler_depth_ > 0 ? now - handler_since_ : 0);
    }

  private:
    Tick idle_in_wait(Tick now) const {
        return (now - wait_since_) - (handler_ticks(now) - handler_ticks_at_wait_);
    }

    uint32_t handler_depth_ = 0;
    Tick handler_since_ = 0;
    Tick handler_ticks_ = 0;  // in outermost handlers, closed ones

    uint32_t wait_depth_ = 0;
    bool outer_wait_ = false;  // the foreground is in a wait that counts
    Tick wait_since_ = 0;
    Tick handler_ticks_at_wait_ = 0;
    Tick waited_ = 0;  // in closed waits, less the handlers in them
    uint64_t frames_at_wait_begin_ = 0;

    bool retrace_waited_ = false;
    uint64_t frames_at_retrace_wait_end_ = 0;
    uint64_t late_frames_ = 0;
    uint64_t missed_retraces_ = 0;

    Tick busy_at_last_frame_ = 0;
    Tick last_frame_busy_ = 0;
};

}  // namespace retrace
