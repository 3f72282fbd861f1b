// Paints the frame on display beside the inspector panel: the picture at 4:3, the beam's
// marks for each scan line, all of video memory as the mode lays it out with the part on
// screen outlined, the palette with the entries written during the frame marked, and the
// mode, timer, interrupt, sound and music figures as text.
#pragma once

#include <string>
#include <vector>

#include "host/inspect/inspector_view.h"
#include "host/window/picture_rect.h"
#include "platform/vga/vga.h"

namespace retrace {

struct PanelLayout {
    static constexpr int PICTURE_WIDTH = 640, PICTURE_HEIGHT = 480;
    static constexpr int BEAM_X = PICTURE_WIDTH, BEAM_WIDTH = 40;
    static constexpr int MEMORY_X = BEAM_X + BEAM_WIDTH, MEMORY_WIDTH = 360, MEMORY_HEIGHT = 728;
    static constexpr int PALETTE_Y = 736, SWATCH = 14;
    static constexpr int TEXT_X = 8, TEXT_Y = PICTURE_HEIGHT + 8;
    static constexpr int WIDTH = MEMORY_X + MEMORY_WIDTH, HEIGHT = 960;
};

// Keeps the panel picture from frame to frame and paints anew only its parts whose content
// changed (a window shows a panel at every frame, and most of it stays the same): the picture
// is the same as painted from scratch.
class PanelPainter {
  public:
    // Paints the panel for `view` beside `picture`; returns the areas that changed since the
    // last call (the whole panel at the first). Without a picture, its corner stays black for
    // the caller to draw the picture over (a window stretches the frame there itself).
    const std::vector<Rect>& paint(const InspectorView& view, const Frame* picture);
    // PanelLayout::WIDTH x PanelLayout::HEIGHT once painted.
    const Frame& frame() const { return frame_; }
    Frame release() { return std::move(frame_); }

  private:
    struct Shown {
        Rect area{};
        std::string content;
    };
    Frame frame_;
    std::vector<Shown> shown_;  // the parts as last painted
    std::vector<Rect> changed_;
};

// `out` becomes PanelLayout::WIDTH x PanelLayout::HEIGHT.
void paint_inspected_frame(const InspectorView& view, const Frame& picture, Frame& out);

}  // namespace retrace
