// An RGB picture to paint the inspector panel on: filled rectangles, pixels and text in the
// PC's own 8x16 font, all kept inside a clipping rectangle so that one part of the panel can
// be painted anew without touching its neighbours.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "host/look/pc_font_text.h"
#include "host/window/picture_rect.h"
#include "platform/vga/vga.h"

namespace retrace {

struct Rgb {
    uint8_t r, g, b;
};
static_assert(sizeof(Rgb) == 3, "a row of Rgb is a row of the frame's pixels");

class PanelCanvas {
  public:
    static constexpr int GLYPH_WIDTH = PC_GLYPH_WIDTH;
    static constexpr int GLYPH_HEIGHT = PC_GLYPH_HEIGHT;

    // Paints on `frame` as it is, anywhere in it until clip_to.
    explicit PanelCanvas(Frame& frame);

    // Painting goes only inside `area` (and the frame) from now on.
    void clip_to(const Rect& area);

    void pixel(int x, int y, Rgb colour) {
        if (x < x0_ || y < y0_ || x >= x1_ || y >= y1_) return;
        uint8_t* p = &frame_.rgb[(static_cast<size_t>(y) * frame_.width + x) * 3];
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
    }
    // A row of pixels from (x, y) to the right.
    void pixels(int x, int y, std::span<const Rgb> colours);
    void fill(int x, int y, int width, int height, Rgb colour);
    void outline(int x, int y, int width, int height, Rgb colour);
    // Text from (x, y), its top-left corner; returns the x after the last character.
    int text(int x, int y, std::string_view text, Rgb colour);
    // Copies `picture` whole with its top-left at (x, y).
    void blit(const Frame& picture, int x, int y);

  private:
    Frame& frame_;
    int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;  // the clipping rectangle, ends excluded
};

}  // namespace retrace
