// The line on standard error that follows a long recording: virtual time, frames (and how many
// of them the program was late for) and speed, rewritten in place a few times a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "platform/clock.h"

namespace retrace {

class ProgressLine {
  public:
    using Clock = std::chrono::steady_clock;

    explicit ProgressLine(std::FILE* out) : out_(out), started_(Clock::now()) {}

    // Rewrites the line when it is due.
    void update(Tick now, uint64_t frames, uint64_t late_frames);
    // Writes the final figures and ends the line.
    void end(Tick now, uint64_t frames, uint64_t late_frames);

  private:
    void show(Tick now, uint64_t frames, uint64_t late_frames, Clock::time_point wall_now);

    std::FILE* out_;
    Clock::time_point started_;
    Clock::time_point next_update_{};
};

}  // namespace retrace
