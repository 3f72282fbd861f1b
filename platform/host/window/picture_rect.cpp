#include "platform/host/window/picture_rect.h"

namespace retrace {

Rect picture_rect(int window_width, int window_height) {
    int width = window_width;
    int height = window_width * 3 / 4;
    if (height > window_height) {
        height = window_height;
        width = window_height * 4 / 3;
    }
    return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

}  // namespace retrace
