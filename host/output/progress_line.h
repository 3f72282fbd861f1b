// The progress of a long recording on standard error: virtual time, frames (and how many of
// them the program was late for) and speed. On a terminal one line is rewritten in place a few
// times a second; into a file or a pipe (a log) a plain line goes every ten seconds, so that the
// log reads line by line.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "platform/clock.h"

namespace retrace {

class ProgressLine {
  public:
    using Clock = std::chrono::steady_clock;

    explicit ProgressLine(std::FILE* out);

    // Writes the figures when they are due.
    void update(Tick now, uint64_t frames, uint64_t late_frames);
    // Writes the final figures and ends the line.
    void end(Tick now, uint64_t frames, uint64_t late_frames);

  private:
    void show(Tick now, uint64_t frames, uint64_t late_frames, Clock::time_point wall_now);

    std::FILE* out_;
    bool terminal_;
    Clock::time_point started_;
    Clock::time_point next_update_{};
};

}  // namespace retrace
