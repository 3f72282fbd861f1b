#include "host/inspect/panel_canvas.h"

#include <algorithm>
#include <cstring>

#include "host/look/pc_font_text.h"

namespace retrace {

PanelCanvas::PanelCanvas(Frame& frame, int width, int height) : frame_(frame) {
    frame_.width = width;
    frame_.height = height;
    frame_.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
}

void PanelCanvas::fill(int x, int y, int width, int height, Rgb colour) {
    const int x0 = std::max(x, 0), x1 = std::min(x + width, frame_.width);
    const int y0 = std::max(y, 0), y1 = std::min(y + height, frame_.height);
    for (int row = y0; row < y1; ++row) {
        for (int column = x0; column < x1; ++column) pixel(column, row, colour);
    }
}

void PanelCanvas::outline(int x, int y, int width, int height, Rgb colour) {
    fill(x, y, width, 1, colour);
    fill(x, y + height - 1, width, 1, colour);
    fill(x, y, 1, height, colour);
    fill(x + width - 1, y, 1, height, colour);
}

int PanelCanvas::text(int x, int y, std::string_view text, Rgb colour) {
    return plot_pc_text(x, y, text, [&](int px, int py) { pixel(px, py, colour); });
}

void PanelCanvas::blit(const Frame& picture, int x, int y) {
    for (int row = 0; row < picture.height; ++row) {
        if (y + row < 0 || y + row >= frame_.height) continue;
        const int x0 = std::max(x, 0), x1 = std::min(x + picture.width, frame_.width);
        if (x0 >= x1) continue;
        std::memcpy(&frame_.rgb[(static_cast<size_t>(y + row) * frame_.width + x0) * 3],
                    &picture.rgb[(static_cast<size_t>(row) * picture.width + (x0 - x)) * 3],
                    static_cast<size_t>(x1 - x0) * 3);
    }
}

}  // namespace retrace
