// The fade-in, the colour cycling and the fade-out, all done in the palette. Only the sixteen
// picture entries 0, 16, ..., 240 reach the DAC; the text greys at 5-12 stay as uploaded.
#include "greetings/greetings.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

constexpr size_t PICTURE_ENTRIES = 16;
constexpr size_t ENTRY_STEP = 16;
constexpr size_t RGB = 3;
constexpr uint8_t FULL_LEVEL = 64;
constexpr uint8_t CYCLE_FADE_DOWN_STEP = 2;
constexpr uint8_t RAMP_STEP = 4;  // entry 16k of a ramp has components 4k
constexpr uint8_t CYCLE_MASK_END = 8;

// The first component of picture entry 16k in a 768-byte palette.
constexpr size_t picture_entry(size_t k) {
    return k * ENTRY_STEP * RGB;
}

}  // namespace

void Greetings::upload_picture_colours() {
    for (size_t k = 0; k < PICTURE_ENTRIES; ++k) {
        load_dac(machine_, static_cast<uint8_t>(k * ENTRY_STEP),
                 std::span(working_palette).subspan(picture_entry(k), RGB));
    }
}

// keyboard_isr may store FADE_OUT at any machine operation, the upload's port writes
// included. The check and the store below have no machine operation between them, so no
// interrupt can fall between them: a FADE_OUT stored before the check is kept (see the
// PaletteRace tests).
void Greetings::advance_palette_state(PaletteState handled, PaletteState next) {
    if (palette_state == handled) palette_state = next;
}

void Greetings::palette_step() {
    switch (palette_state) {
        case PaletteState::FADE_UP_TO_WHITE:
            upload_picture_colours();
            working_palette.fill(fade_level);
            if (++fade_level == FULL_LEVEL) {
                advance_palette_state(PaletteState::FADE_UP_TO_WHITE, PaletteState::FADE_TO_TARGET);
            }
            break;
        case PaletteState::FADE_TO_TARGET: {
            upload_picture_colours();
            uint16_t count = 0;
            for (size_t i = 0; i < working_palette.size(); ++i) {
                if (working_palette[i] != target_palette[i]) {
                    --working_palette[i];
                    ++count;
                }
            }
            if (count == 0) {
                advance_palette_state(PaletteState::FADE_TO_TARGET, PaletteState::CYCLING);
            }
            break;
        }
        case PaletteState::CYCLING:
            break;
        case PaletteState::FADE_OUT: {
            upload_picture_colours();
            uint16_t count = 0;
            for (uint8_t& component : working_palette) {
                if (component != 0) {
                    --component;
                    ++count;
                }
            }
            if (count == 0) exit_flag = 1;
            break;
        }
    }
}

void Greetings::cycle_step() {
    if (palette_state != PaletteState::CYCLING) return;
    if (cycle_waiting) {
        if (--cycle_wait == 0) cycle_waiting = false;
        return;
    }
    upload_picture_colours();
    uint16_t count = 0;
    switch (cycle_phase) {
        case CyclePhase::CYCLE_FADE_DOWN:
            // Entry 0 stays black.
            for (size_t k = 1; k < PICTURE_ENTRIES; ++k) {
                for (size_t c = 0; c < RGB; ++c) {
                    uint8_t& component = working_palette[picture_entry(k) + c];
                    if (component != 0) {
                        component = static_cast<uint8_t>(component - CYCLE_FADE_DOWN_STEP);
                        ++count;
                    }
                }
            }
            if (count == 0) cycle_phase = CyclePhase::CYCLE_SET_RAMP;
            break;
        case CyclePhase::CYCLE_SET_RAMP:
            for (size_t k = 1; k < PICTURE_ENTRIES; ++k) {
                const uint8_t level = static_cast<uint8_t>(RAMP_STEP * k);
                target_palette[picture_entry(k) + 0] = (cycle_mask & 4) ? level : 0;
                target_palette[picture_entry(k) + 1] = (cycle_mask & 2) ? level : 0;
                target_palette[picture_entry(k) + 2] = (cycle_mask & 1) ? level : 0;
            }
            cycle_phase = CyclePhase::CYCLE_FADE_UP;
            break;
        case CyclePhase::CYCLE_FADE_UP:
            for (size_t k = 1; k < PICTURE_ENTRIES; ++k) {
                for (size_t c = 0; c < RGB; ++c) {
                    const size_t i = picture_entry(k) + c;
                    if (working_palette[i] != target_palette[i]) {
                        ++working_palette[i];
                        ++count;
                    }
                }
            }
            if (count == 0) {
                if (++cycle_mask == CYCLE_MASK_END) cycle_mask = 1;
                cycle_waiting = true;
                cycle_wait = CYCLE_WAIT_FRAMES;
                cycle_phase = CyclePhase::CYCLE_FADE_DOWN;
            }
            break;
    }
}

}  // namespace retrace
