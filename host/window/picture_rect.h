// Where a picture goes in a window: the largest 4:3 rectangle that fits, centred, as a 4:3
// monitor shows every VGA mode (320x200, 360x480, 720x400 all fill the same screen).
#pragma once

namespace retrace {

struct Rect {
    int x, y, width, height;
    bool operator==(const Rect&) const = default;
};

Rect picture_rect(int window_width, int window_height);

}  // namespace retrace
