// The timeline drawn under the picture: how far the run has gone of its length as far as it is
// known, with a mark where each program after the first starts. A click on it seeks.
#pragma once

#include <SDL.h>

#include <vector>

#include "host/window/picture_rect.h"
#include "platform/clock.h"

namespace retrace {

struct TimelineView {
    Tick now = 0;
    Tick length = 0;          // 0: nothing known yet
    std::vector<Tick> marks;  // where programs start
    bool operator==(const TimelineView&) const = default;
};

// Where the bar lies in a window (or renderer output) of that size: along the bottom.
Rect timeline_rect(int width, int height);
void draw_timeline(SDL_Renderer* renderer, const Rect& bar, const TimelineView& view);
// The virtual time at column x of the bar (clamped to its ends).
Tick timeline_time_at(const Rect& bar, int x, Tick length);
// Whether a point lies on the bar, or close enough under a finger or a mouse.
bool on_timeline(const Rect& bar, int x, int y);

}  // namespace retrace
