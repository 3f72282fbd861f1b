// The machine's timed events. Each source keeps one due time; the machine fires the earliest
// whenever the clock reaches it. Devices move their own due times when their state changes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/clock.h"

namespace retrace {

enum class EventSource : uint8_t {
    TIMER,             // PIT channel 0 reaches terminal count
    KEYBOARD,          // the next scripted or typed scan code reaches the controller
    VERTICAL_RETRACE,  // the beam enters the vertical retrace: a frame is complete
    DEADLINE,          // the host's time limit
    COUNT
};

constexpr Tick NEVER = std::numeric_limits<Tick>::max();

class Scheduler {
  public:
    Scheduler() { due_.fill(NEVER); }

    Tick now() const { return now_; }
    Tick due(EventSource source) const { return due_[index(source)]; }
    Tick next_due() const { return next_due_; }
    // The source of the earliest due time; the enumeration order breaks ties.
    EventSource next_source() const { return next_source_; }

    void set_due(EventSource source, Tick when) {
        due_[index(source)] = when;
        // The timer moves once per period, the others seldom: the earliest of the others is
        // kept, so that the timer's move compares two times instead of all of them.
        if (source != EventSource::TIMER) {
            size_t earliest = 1;
            for (size_t i = 2; i < due_.size(); ++i) {
                earliest = due_[i] < due_[earliest] ? i : earliest;
            }
            other_due_ = due_[earliest];
            other_source_ = static_cast<EventSource>(earliest);
        }
        const Tick timer = due_[index(EventSource::TIMER)];
        next_due_ = timer <= other_due_ ? timer : other_due_;
        next_source_ = timer <= other_due_ ? EventSource::TIMER : other_source_;
    }

  private:
    friend class Machine;
    static constexpr size_t index(EventSource s) { return static_cast<size_t>(s); }

    Tick now_ = 0;
    Tick next_due_ = NEVER;
    EventSource next_source_ = EventSource::TIMER;
    Tick other_due_ = NEVER;  // the earliest due time of the sources other than the timer
    EventSource other_source_ = EventSource::KEYBOARD;
    std::array<Tick, static_cast<size_t>(EventSource::COUNT)> due_{};
};

}  // namespace retrace
