// Where a picture goes in a window: the largest 4:3 rectangle that fits, centred, as a 4:3
// monitor shows every VGA mode (320x200, 360x480, 720x400 all fill the same screen). With the
// inspector's panel, the panel's picture (the frame at 4:3 in its top-left corner, the panel
// beside and below it) fills the window instead, and the frame is drawn over its corner.
#pragma once

namespace retrace {

struct Rect {
    int x, y, width, height;
    bool operator==(const Rect&) const = default;
};

Rect picture_rect(int window_width, int window_height);

struct PanelPlacement {
    Rect panel;    // the whole panel picture
    Rect picture;  // its frame's corner
    bool operator==(const PanelPlacement&) const = default;
};
// The panel picture of panel_width x panel_height, with the frame at picture_width x
// picture_height in its top-left corner, as large as fits and centred.
PanelPlacement panel_placement(int window_width, int window_height, int panel_width,
                               int panel_height, int picture_width, int picture_height);

}  // namespace retrace
