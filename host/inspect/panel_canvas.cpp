#include "host/inspect/panel_canvas.h"

#include <algorithm>
#include <cstring>

#include "host/look/pc_font_text.h"

namespace retrace {

PanelCanvas::PanelCanvas(Frame& frame) : frame_(frame), x1_(frame.width), y1_(frame.height) {}

void PanelCanvas::clip_to(const Rect& area) {
    x0_ = std::max(area.x, 0);
    y0_ = std::max(area.y, 0);
    x1_ = std::min(area.x + area.width, frame_.width);
    y1_ = std::min(area.y + area.height, frame_.height);
}

void PanelCanvas::pixels(int x, int y, std::span<const Rgb> colours) {
    const int left = std::max(x, x0_);
    const int right = std::min(x + static_cast<int>(colours.size()), x1_);
    if (y < y0_ || y >= y1_ || left >= right) return;
    std::memcpy(&frame_.rgb[(static_cast<size_t>(y) * frame_.width + left) * 3], &colours[left - x],
                static_cast<size_t>(right - left) * 3);
}

void PanelCanvas::fill(int x, int y, int width, int height, Rgb colour) {
    const int left = std::max(x, x0_), right = std::min(x + width, x1_);
    const int top = std::max(y, y0_), bottom = std::min(y + height, y1_);
    if (left >= right) return;
    for (int row = top; row < bottom; ++row) {
        uint8_t* p = &frame_.rgb[(static_cast<size_t>(row) * frame_.width + left) * 3];
        if (colour.r == colour.g && colour.g == colour.b) {
            std::memset(p, colour.r, static_cast<size_t>(right - left) * 3);
            continue;
        }
        for (int column = left; column < right; ++column, p += 3) {
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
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
    const int left = std::max(x, x0_), right = std::min(x + picture.width, x1_);
    if (left >= right) return;
    for (int row = std::max(y, y0_); row < std::min(y + picture.height, y1_); ++row) {
        std::memcpy(&frame_.rgb[(static_cast<size_t>(row) * frame_.width + left) * 3],
                    &picture.rgb[(static_cast<size_t>(row - y) * picture.width + (left - x)) * 3],
                    static_cast<size_t>(right - left) * 3);
    }
}

}  // namespace retrace
