// The closing picture effect: a tall picture rolls up the mode 0x13 screen one line every second
// frame, each new line appearing at screen row REVEAL_ROW, with a mirrored, half-height reflection
// slanted one pixel per row beneath it; the palette fades towards black over the last steps.
//
// Video memory is used as the 64 KB ring of mode 0x13: the CRTC start address follows the
// newest line, and every offset wraps from 65535 to 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "finale/asset_formats.h"
#include "platform/machine.h"

namespace retrace {

class ClosingEffect {
  public:
    static constexpr uint16_t ROW_BYTES = finale_format::PICTURE_WIDTH;
    static constexpr uint16_t REVEAL_ROW = 170;
    static constexpr uint16_t EFFECT_STEPS = 1100;
    static constexpr uint16_t FADE_STEPS = 60;
    static constexpr uint16_t REFLECTION_ROWS = 29;
    static constexpr uint8_t PAPER_COLOUR = finale_format::PAPER_COLOUR;

    // The canvas: a paper margin above the picture for the reflection to mirror, the picture,
    // and a paper trailer that rolls in after it.
    static constexpr uint16_t CANVAS_MARGIN_ROWS = 60;
    static constexpr uint16_t PICTURE_ROWS = finale_format::PICTURE_ROWS;
    static constexpr uint16_t TRAILER_ROWS = 200;
    static constexpr size_t CANVAS_ROWS = CANVAS_MARGIN_ROWS + PICTURE_ROWS + TRAILER_ROWS;
    static constexpr size_t CANVAS_SIZE = CANVAS_ROWS * ROW_BYTES;
    static constexpr size_t PICTURE_OFFSET = size_t{CANVAS_MARGIN_ROWS} * ROW_BYTES;
    static constexpr size_t TRAILER_OFFSET = PICTURE_OFFSET + finale_format::PICTURE_SIZE;

    explicit ClosingEffect(Machine& machine);

    // Once per frame, right after the start of the vertical retrace. Sets exit_flag on the
    // last step.
    void effect_frame();
    // The reflection strip under the line at reveal_offset, from the canvas rows above
    // effect_line.
    void draw_reflection();
    // Shows palette_area, then lowers each of its nonzero bytes by one.
    void fade_step();

    uint8_t exit_flag = 0;  // also set by the driver's keyboard handler on Escape
    uint16_t effect_line = CANVAS_MARGIN_ROWS;
    uint16_t reveal_offset = REVEAL_ROW * ROW_BYTES;
    uint16_t display_start = 0;
    uint8_t half_frame = 1;
    uint16_t lines_left = EFFECT_STEPS;
    std::array<uint8_t, finale_format::PALETTE_SIZE> palette_area{};
    // Last, so that a write past its end leaves the object, where sanitizers see it.
    std::array<uint8_t, CANVAS_SIZE> canvas{};

  private:
    const uint8_t* canvas_row(uint16_t row) const { return &canvas[size_t{row} * ROW_BYTES]; }

    Machine& machine_;
};

}  // namespace retrace
