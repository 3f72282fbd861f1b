#include "finale/closing_effect.h"

#include "platform/vga_ops.h"

namespace retrace {

ClosingEffect::ClosingEffect(Machine& machine) : machine_(machine) {}

void ClosingEffect::effect_frame() {
    // A half frame only draws the next step's reflection, one row lower than it will show.
    if (half_frame != 0) {
        half_frame = 0;
        draw_reflection();
        return;
    }
    if (lines_left <= FADE_STEPS) fade_step();
    --lines_left;
    if (lines_left == 0) exit_flag = 1;  // the step is still completed
    half_frame = 1;
    set_start_address(machine_, display_start);
    machine_.vram_copy_bytes(reveal_offset, canvas_row(effect_line), ROW_BYTES);
    draw_reflection();
    ++effect_line;
    display_start += ROW_BYTES / 4;  // the CRTC start address counts 4-byte units
    reveal_offset += ROW_BYTES;
}

void ClosingEffect::draw_reflection() {
    uint16_t d = reveal_offset + 2 * ROW_BYTES;
    for (uint16_t k = 0; k < REFLECTION_ROWS; ++k) {
        // Row k: the canvas row 2k above, moved right by k with its last k pixels cut off.
        const uint16_t width = ROW_BYTES - k;
        machine_.vram_copy_bytes(d, canvas_row(effect_line - 2 * k), width);
        d += width;
        // The wedge on the left of the next screen row.
        if (k > 0) {
            machine_.vram_fill(d, PAPER_COLOUR, k);
            d += k;
        }
        // The byte after the wedge keeps the paper colour that earlier frames' wedges left
        // there (pinned frame by frame by EveryFrameShowsTheNewLineAtRow170AndItsReflectionBelow).
        ++d;
    }
}

void ClosingEffect::fade_step() {
    load_dac(machine_, 0, palette_area);
    for (uint8_t& component : palette_area) {
        if (component != 0) --component;
    }
}

}  // namespace retrace
