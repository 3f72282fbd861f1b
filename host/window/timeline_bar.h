// The timeline drawn under the picture: how far the run has gone of its length as far as it is
// known, with a mark where each program after the first starts, each program's name above its
// start and the time and the length at the right end, in the PC's own font. A click on it seeks.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "host/window/picture_rect.h"
#include "platform/clock.h"

namespace retrace {

struct TimelineMark {
    Tick when;
    std::string name;
    bool operator==(const TimelineMark&) const = default;
};

struct TimelineView {
    Tick now = 0;
    Tick length = 0;                     // 0: nothing known yet
    bool length_known = false;           // the run ends at `length`, rather than going on past it
    std::vector<TimelineMark> programs;  // where each program starts
    bool operator==(const TimelineView&) const = default;
};

// Where the bar lies over a picture in `area` (window or renderer output coordinates): along
// its bottom.
Rect timeline_rect(const Rect& area);
void draw_timeline(SDL_Renderer* renderer, const Rect& bar, const TimelineView& view);
// The virtual time at column x of the bar (clamped to its ends).
Tick timeline_time_at(const Rect& bar, int x, Tick length);
// Whether a point lies on the bar, or close enough under a finger or a mouse.
bool on_timeline(const Rect& bar, int x, int y);

// A line of text over the bar: its top-left corner, and each font pixel `scale` pixels square.
struct TimelineLabel {
    int x, y, scale;
    std::string text;
    bool operator==(const TimelineLabel&) const = default;
};
// The time and the length ("12.3 / 121.8 s", with "+" when the run goes on past it) at the
// bar's right end, and each program's name from its start, left out where it would run into
// the label before it or into the time.
std::vector<TimelineLabel> timeline_labels(const Rect& bar, const TimelineView& view);

}  // namespace retrace
