#include "host/window/picture_rect.h"

#include <algorithm>

namespace retrace {

Rect picture_rect(int window_width, int window_height) {
    const int height = std::min(window_height, window_width * 3 / 4);
    const int width = std::min(window_width, height * 4 / 3);
    return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

}  // namespace retrace
