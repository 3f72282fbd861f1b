// The tweaked 360-wide planar mode, the picture upload and the sway of the start address.
#include "greetings/greetings.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

namespace fmt = greetings_format;

constexpr uint8_t MODE_13H = 0x13;
constexpr uint8_t SEQ_RESET = 0x00;
constexpr uint8_t SEQ_MAP_MASK = 0x02;
constexpr uint8_t SEQ_MEMORY_MODE = 0x04;
constexpr uint8_t ALL_PLANES = 0x0F;
constexpr uint8_t UNCHAINED = 0x06;  // chain-4 off, odd/even off
constexpr uint8_t SYNCHRONOUS_RESET = 0x01;
constexpr uint8_t RUN = 0x03;
// 28 MHz dot clock, negative horizontal and vertical sync, colour I/O addresses.
constexpr uint8_t MISC_OUTPUT_28MHZ = 0xE7;
constexpr size_t WINDOW_SIZE = 65536;
constexpr uint8_t PICTURE_LEVEL_SHIFT = 4;  // level v is stored as v * 16

}  // namespace

void Greetings::set_tweaked_mode(CrtcTable crtc_table) {
    set_video_mode(machine_, MODE_13H);
    write_sequencer(machine_, SEQ_MEMORY_MODE, UNCHAINED);
    write_sequencer(machine_, SEQ_MAP_MASK, ALL_PLANES);
    machine_.vram_fill(0, 0, WINDOW_SIZE);  // all four planes at once
    write_sequencer(machine_, SEQ_RESET, SYNCHRONOUS_RESET);
    write_misc_output(machine_, MISC_OUTPUT_28MHZ);
    write_sequencer(machine_, SEQ_RESET, RUN);
    unlock_crtc(machine_);
    for (size_t i = 0; i < crtc_table.size(); i += 2) {
        write_crtc(machine_, crtc_table[i], crtc_table[i + 1]);
    }
}

void Greetings::upload_picture(uint16_t picture_offset, uint16_t start_address) {
    load_dac(machine_, 0, working_palette);
    const uint8_t* pixel = tall_pixels_.data();
    for (uint16_t line = 0; line < fmt::TALL_HEIGHT; ++line) {
        const uint16_t line_start = static_cast<uint16_t>(picture_offset + line * LINE_BYTES);
        for (uint16_t x = 0; x < fmt::TALL_WIDTH; ++x) {
            write_sequencer(machine_, SEQ_MAP_MASK, static_cast<uint8_t>(1 << (x % 4)));
            machine_.vram_write8(static_cast<uint16_t>(line_start + x / 4),
                                 static_cast<uint8_t>(*pixel++ << PICTURE_LEVEL_SHIFT));
        }
    }
    set_start_address(machine_, start_address);
}

void Greetings::sway_step() {
    if (sway_active == 0) {
        // The sway begins in the frame after the one that sees order position 2.
        if (player.state.order_position == 2) sway_active = 1;
        return;
    }
    machine_.busy_loop(SWAY_DELAY);
    sway_index = static_cast<uint8_t>(sway_index + display_settings.sway_shift);
    display_settings.sway_row =
        static_cast<uint8_t>(sway_sine[sway_index] >> display_settings.sway_shift);
    set_start_address(machine_, static_cast<uint16_t>(display_settings.sway_row * LINE_BYTES));
}

}  // namespace retrace
