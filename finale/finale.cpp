#include "finale/finale.h"

#include <algorithm>
#include <memory>
#include <span>

#include "finale/archive.h"
#include "platform/pc_ops.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

constexpr uint8_t GRAPHICS_MODE = 0x13;
constexpr uint8_t TEXT_MODE = 0x03;
constexpr uint8_t SCAN_ESCAPE = 0x01;
constexpr size_t SCREEN_BYTES = 64000;
// The margin and the picture's own paper rows above its drawing.
constexpr size_t TOP_PAPER_BYTES =
    ClosingEffect::PICTURE_OFFSET + finale_format::PAPER_TOP_ROWS * ClosingEffect::ROW_BYTES;
constexpr size_t TRAILER_BYTES = size_t{ClosingEffect::TRAILER_ROWS} * ClosingEffect::ROW_BYTES;

}  // namespace

Finale::Finale(Machine& machine)
    : player(machine, player_tables, module_buffer), effect(machine), machine_(machine) {}

void Finale::run() {
    Dos& dos = machine_.dos();
    dos.print_string(QUESTION_TEXT);
    const uint8_t answer = dos.read_char_with_echo();
    if (answer != 'y' && answer != 'Y') music_enabled = 0;

    Archive archive(machine_);
    archive.extract_member(MEMBER_TABLES, player_tables);
    archive.extract_member(
        MEMBER_PICTURE, std::span(effect.canvas)
                            .subspan(ClosingEffect::PICTURE_OFFSET, finale_format::PICTURE_SIZE));
    if (music_enabled) archive.extract_member(MEMBER_MODULE, module_buffer);
    archive.extract_member(MEMBER_PALETTE, effect.palette_area);
    // After the extraction, so that the picture's first rows are paper whatever it holds.
    std::fill_n(effect.canvas.begin(), TOP_PAPER_BYTES, ClosingEffect::PAPER_COLOUR);
    std::fill_n(effect.canvas.begin() + ClosingEffect::TRAILER_OFFSET, TRAILER_BYTES,
                ClosingEffect::PAPER_COLOUR);

    // With interrupts off, so that no key arrives half-way through the swap.
    machine_.cli();
    hook_vector(machine_, KEYBOARD_VECTOR, InterruptHandler::of<&Finale::keyboard_isr>(this),
                saved_keyboard_vector);
    machine_.sti();
    set_video_mode(machine_, GRAPHICS_MODE);
    wait_vretrace(machine_);
    load_dac(machine_, 0, effect.palette_area);
    // The rest of the 64 KB keeps the zeros of the mode set.
    machine_.vram_fill(0, ClosingEffect::PAPER_COLOUR, SCREEN_BYTES);

    // The player is set up even without music; it is only started with it.
    player.detect_sound_device();
    player.init_module();
    player.set_mix_rate(MIX_RATE);
    if (music_enabled) player.install_mixer();

    do {
        wait_vretrace(machine_);
        effect.effect_frame();
    } while (effect.exit_flag == 0);

    if (music_enabled) player.remove_mixer();
    set_video_mode(machine_, TEXT_MODE);
    machine_.cli();
    unhook_vector(machine_, KEYBOARD_VECTOR, saved_keyboard_vector);
    machine_.sti();
    dos.terminate(0);
}

void Finale::keyboard_isr() {
    if (read_scan_code(machine_) == SCAN_ESCAPE) effect.exit_flag = 1;
    ack_keyboard(machine_);
    send_eoi(machine_);
}

void run_finale(Machine& machine) {
    // Some 550 KB of buffers: taken once, before the program starts.
    const auto finale = std::make_unique<Finale>(machine);
    finale->run();
}

}  // namespace retrace
