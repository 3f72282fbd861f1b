// The start-up, the title menu, the keyboard handler, the frame loop and the shutdown.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "greetings/greetings.h"
#include "platform/pc_ops.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

namespace fmt = greetings_format;

constexpr uint8_t MODE_13H = 0x13;
// Left in the terminate request: 0 by remove_mixer after key '3', the mode number after the
// last mode set at the end of the effect.
constexpr uint8_t SKIP_RETURN_CODE = 0;
constexpr uint8_t EFFECT_RETURN_CODE = MODE_13H;

template <size_t N>
std::span<const uint8_t, N> checked(std::span<const uint8_t> bytes, const char* name) {
    if (bytes.size() != N) {
        throw std::invalid_argument(std::string("greetings data: ") + name + " has " +
                                    std::to_string(bytes.size()) + " bytes, not " +
                                    std::to_string(N));
    }
    return bytes.first<N>();
}

std::span<const uint8_t> checked_scroll_text(std::span<const uint8_t> text) {
    if (text.empty() || text.back() != fmt::SCROLL_TEXT_END_MARKER) {
        throw std::invalid_argument("greetings data: the scroll text does not end with 0xFF");
    }
    return text;
}

template <size_t N>
std::array<uint8_t, N> copy_of(std::span<const uint8_t, N> bytes) {
    std::array<uint8_t, N> copy;
    std::copy(bytes.begin(), bytes.end(), copy.begin());
    return copy;
}

}  // namespace

Greetings::Greetings(Machine& machine, const GreetingsData& data)
    : player(machine, checked<PLAYER_TABLES_SIZE>(data.player_tables, "player tables"),
             data.module),
      crtc_table_570(checked<fmt::CRTC_TABLE_SIZE>(data.crtc_table_570, "crtc_table_570")),
      crtc_table_480(checked<fmt::CRTC_TABLE_SIZE>(data.crtc_table_480, "crtc_table_480")),
      default_settings{crtc_table_570, 40, 3600, 4500, 2},
      key_2_settings{crtc_table_480, 70, 6300, 900, 1},
      display_settings(default_settings),
      title_palette(copy_of(checked<fmt::PALETTE_SIZE>(data.title_palette, "title_palette"))),
      working_palette(copy_of(checked<fmt::PALETTE_SIZE>(data.working_palette, "working_palette"))),
      target_palette(copy_of(checked<fmt::PALETTE_SIZE>(data.target_palette, "target_palette"))),
      sway_sine(checked<fmt::SWAY_SINE_SIZE>(data.sway_sine, "sway_sine")),
      machine_(machine),
      title_(checked<fmt::TITLE_SIZE>(data.title, "title")),
      tall_pixels_(checked<fmt::TALL_FILE_SIZE>(data.tall_picture, "tall_picture")
                       .subspan<fmt::TALL_HEADER_SIZE>()),
      scroll_text_(checked_scroll_text(data.scroll_text)),
      font8x8_(checked<fmt::FONT_SIZE>(data.font8x8, "font8x8")) {}

void Greetings::run() {
    player.detect_sound_device();
    player.set_mix_rate(MIX_RATE);
    player.init_module();
    player.install_mixer();  // the music plays from here on, under the title too

    run_title_menu();
    set_tweaked_mode(display_settings.crtc_table);
    upload_picture(display_settings.picture_offset, display_settings.start_address);
    machine_.cli();
    hook_vector(machine_, KEYBOARD_VECTOR, InterruptHandler::of<&Greetings::keyboard_isr>(this),
                saved_keyboard_vector);
    machine_.sti();

    do {
        run_frame();
    } while (exit_flag != 1);

    player.remove_mixer();
    machine_.cli();
    unhook_vector(machine_, KEYBOARD_VECTOR, saved_keyboard_vector);
    machine_.sti();
    set_video_mode(machine_, MODE_13H);
    machine_.dos().terminate(EFFECT_RETURN_CODE);
}

void Greetings::run_title_menu() {
    set_video_mode(machine_, MODE_13H);
    machine_.vram_copy_bytes(0, title_.data(), title_.size());
    load_dac(machine_, 0, title_palette);

    // Interrupt 0x16, function 0x00: only the character code counts.
    const uint8_t key = machine_.bios().read_key() & 0xFF;
    if (key == '2') {
        display_settings = key_2_settings;
    } else if (key == '3') {
        set_video_mode(machine_, MODE_13H);
        player.remove_mixer();
        machine_.dos().terminate(SKIP_RETURN_CODE);
    }

    uint16_t count;
    do {
        machine_.busy_loop(TITLE_FADE_DELAY);
        wait_vretrace(machine_);
        load_dac(machine_, 0, title_palette);
        count = 0;
        for (uint8_t& component : title_palette) {
            if (component != 0) {
                --component;
                ++count;
            }
        }
    } while (count != 0);
}

void Greetings::keyboard_isr() {
    if (read_scan_code(machine_) == SPACE_SCAN_CODE) palette_state = PaletteState::FADE_OUT;
    ack_keyboard(machine_);
    send_eoi(machine_);
}

void Greetings::run_frame() {
    wait_vretrace(machine_);
    cycle_step();
    palette_step();
    sway_step();
    draw_text_column();
    shift_text_column();
    add_text_column();
}

void run_greetings(Machine& machine) {
    Greetings greetings(machine, embedded_greetings_data());
    greetings.run();
}

}  // namespace retrace
