#include "host/window/picture_rect.h"

#include <algorithm>

namespace retrace {

Rect picture_rect(int window_width, int window_height) {
    const int height = std::min(window_height, window_width * 3 / 4);
    const int width = std::min(window_width, height * 4 / 3);
    return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

PanelPlacement panel_placement(int window_width, int window_height, int panel_width,
                               int panel_height, int picture_width, int picture_height) {
    // The panel keeps its own shape: the smaller of the two scales sets both sides.
    const long wide = static_cast<long>(window_width) * panel_height;
    const long tall = static_cast<long>(window_height) * panel_width;
    const int width = wide <= tall ? window_width : static_cast<int>(tall / panel_height);
    const int height = wide <= tall ? static_cast<int>(wide / panel_width) : window_height;
    const Rect panel{(window_width - width) / 2, (window_height - height) / 2, width, height};
    return {panel,
            {panel.x, panel.y, width * picture_width / panel_width,
             height * picture_height / panel_height}};
}

}  // namespace retrace
