// An RGB picture to paint the inspector panel on: filled rectangles, pixels and text in the
// PC's own 8x16 font.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/look/pc_font_text.h"
#include "platform/vga/vga.h"

namespace retrace {

struct Rgb {
    uint8_t r, g, b;
};

class PanelCanvas {
  public:
    static constexpr int GLYPH_WIDTH = PC_GLYPH_WIDTH;
    static constexpr int GLYPH_HEIGHT = PC_GLYPH_HEIGHT;

    // Paints on `frame`, which it makes width x height and black.
    PanelCanvas(Frame& frame, int width, int height);

    void pixel(int x, int y, Rgb colour) {
        if (x < 0 || y < 0 || x >= frame_.width || y >= frame_.height) return;
        uint8_t* p = &frame_.rgb[(static_cast<size_t>(y) * frame_.width + x) * 3];
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
    }
    void fill(int x, int y, int width, int height, Rgb colour);
    void outline(int x, int y, int width, int height, Rgb colour);
    // Text from (x, y), its top-left corner; returns the x after the last character.
    int text(int x, int y, std::string_view text, Rgb colour);
    // Copies `picture` whole with its top-left at (x, y).
    void blit(const Frame& picture, int x, int y);

  private:
    Frame& frame_;
};

}  // namespace retrace
