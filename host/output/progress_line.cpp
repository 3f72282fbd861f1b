#include "host/output/progress_line.h"

#include <unistd.h>

namespace retrace {
namespace {

constexpr auto TERMINAL_INTERVAL = std::chrono::milliseconds(250);
constexpr auto LOG_INTERVAL = std::chrono::seconds(10);

}  // namespace

ProgressLine::ProgressLine(std::FILE* out)
    : out_(out), terminal_(::isatty(::fileno(out)) == 1), started_(Clock::now()) {
    // A log gets its first line after an interval, not at once: short recordings write one.
    if (!terminal_) next_update_ = started_ + LOG_INTERVAL;
}

void ProgressLine::update(Tick now, uint64_t frames, uint64_t late_frames) {
    const Clock::time_point wall_now = Clock::now();
    if (wall_now < next_update_) return;
    next_update_ = wall_now + (terminal_ ? TERMINAL_INTERVAL : LOG_INTERVAL);
    show(now, frames, late_frames, wall_now);
}

void ProgressLine::end(Tick now, uint64_t frames, uint64_t late_frames) {
    show(now, frames, late_frames, Clock::now());
    if (terminal_) std::fputc('\n', out_);
    std::fflush(out_);
}

void ProgressLine::show(Tick now, uint64_t frames, uint64_t late_frames,
                        Clock::time_point wall_now) {
    const double wall_seconds = std::chrono::duration<double>(wall_now - started_).count();
    const double virtual_seconds = ticks_to_seconds(now);
    // On a terminal, padding clears what a longer line before left behind.
    std::fprintf(out_,
                 terminal_ ? "\rrecording: %.1f s, %llu frames (%llu late), %.2fx real time   "
                           : "recording: %.1f s, %llu frames (%llu late), %.2fx real time\n",
                 virtual_seconds, static_cast<unsigned long long>(frames),
                 static_cast<unsigned long long>(late_frames),
                 wall_seconds > 0 ? virtual_seconds / wall_seconds : 0.0);
    std::fflush(out_);
}

}  // namespace retrace
