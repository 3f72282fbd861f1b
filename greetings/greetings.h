// greetings: starts the music, shows the title menu, then a 352x572 picture of 16 greys in a
// tweaked 360-wide planar mode that fades in, sways on a sine curve once the song reaches its
// third order-list entry, has a text column scrolling beside it and recolours itself through
// palette fades. Space fades it out and ends the program.
//
// The program-wide variables are members with their initial values; the routines are member
// functions. Three flows share them: the frame loop, keyboard_isr (vector 9) and the player's
// mixer (vector 8), which writes player.state.order_position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "greetings/asset_formats.h"
#include "platform/interrupt_handler.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "player/player.h"

namespace retrace {

using CrtcTable = std::span<const uint8_t, greetings_format::CRTC_TABLE_SIZE>;

// What the title menu chooses.
struct DisplaySettings {
    CrtcTable crtc_table;     // the 17 (register, value) pairs set_tweaked_mode writes
    uint8_t sway_row;         // display start line; rewritten every frame by sway_step
    uint16_t start_address;   // sway_row * LINE_BYTES
    uint16_t picture_offset;  // plane offset of the picture's first line
    uint8_t sway_shift;       // sine index step per frame and shift of the sine value
};

enum class PaletteState : uint8_t {
    FADE_UP_TO_WHITE = 0,
    FADE_TO_TARGET = 1,
    CYCLING = 2,
    FADE_OUT = 3
};
enum class CyclePhase : uint8_t { CYCLE_FADE_DOWN = 0, CYCLE_SET_RAMP = 1, CYCLE_FADE_UP = 2 };

// The data the program carries, each of its asset's size (the constructor checks).
struct GreetingsData {
    std::span<const uint8_t> title;            // 320x200 palette indices
    std::span<const uint8_t> title_palette;    // 768 bytes, 0-63
    std::span<const uint8_t> tall_picture;     // the raw file, header included
    std::span<const uint8_t> scroll_text;      // text bytes, then the end marker
    std::span<const uint8_t> font8x8;          // header, 256 glyphs, 8 zero bytes
    std::span<const uint8_t> working_palette;  // initial content
    std::span<const uint8_t> target_palette;   // initial content
    std::span<const uint8_t> crtc_table_570;
    std::span<const uint8_t> crtc_table_480;
    std::span<const uint8_t> sway_sine;
    std::span<const uint8_t> player_tables;
    std::span<const uint8_t> module;
};

// The data embedded in the program.
GreetingsData embedded_greetings_data();

class Greetings {
  public:
    static constexpr uint16_t LINE_BYTES = 90;
    static constexpr size_t STRIPS = 8;
    static constexpr size_t STRIP_ROWS = 200;
    static constexpr uint16_t TITLE_FADE_DELAY = 8192;
    static constexpr uint16_t SWAY_DELAY = 500;
    static constexpr uint16_t CYCLE_WAIT_FRAMES = 400;
    static constexpr uint8_t SPACE_SCAN_CODE = 0x39;

    // Throws std::invalid_argument when a piece of `data` has the wrong size or the scroll
    // text lacks its end marker.
    Greetings(Machine& machine, const GreetingsData& data);
    Greetings(const Greetings&) = delete;
    Greetings& operator=(const Greetings&) = delete;
    virtual ~Greetings() = default;

    // The whole program; ends through DOS terminate.
    [[noreturn]] void run();

    // Driver.
    void run_title_menu();
    void keyboard_isr();
    // One iteration of the frame loop, from the retrace wait to the text column. Virtual, as
    // is the colour upload, so that tests can see every pass.
    virtual void run_frame();

    // Tall picture and sway.
    void set_tweaked_mode(CrtcTable crtc_table);
    void upload_picture(uint16_t picture_offset, uint16_t start_address);
    void sway_step();

    // Text column.
    void draw_text_column();
    void shift_text_column();
    void add_text_column();

    // Palette effects.
    virtual void upload_picture_colours();
    void palette_step();
    void cycle_step();

    Player player;

    const CrtcTable crtc_table_570;
    const CrtcTable crtc_table_480;
    // The settings of key '1' (and every key other than '2' and '3'), and of key '2'.
    const DisplaySettings default_settings;
    const DisplaySettings key_2_settings;
    DisplaySettings display_settings;

    InterruptHandler saved_keyboard_vector;
    std::array<uint8_t, greetings_format::PALETTE_SIZE> title_palette;

    std::array<uint8_t, greetings_format::PALETTE_SIZE> working_palette;
    std::array<uint8_t, greetings_format::PALETTE_SIZE> target_palette;
    PaletteState palette_state = PaletteState::FADE_UP_TO_WHITE;
    uint8_t fade_level = 0;
    bool cycle_waiting = true;
    uint16_t cycle_wait = CYCLE_WAIT_FRAMES;
    CyclePhase cycle_phase = CyclePhase::CYCLE_FADE_DOWN;
    uint8_t cycle_mask = 1;  // bit 2 red, bit 1 green, bit 0 blue
    uint8_t exit_flag = 0;

    const std::span<const uint8_t, greetings_format::SWAY_SINE_SIZE> sway_sine;
    uint8_t sway_index = 10;
    uint8_t sway_active = 0;

    uint16_t text_position = 0;
    uint8_t glyph_column = 0;
    uint8_t glyph_mask = 0x80;
    // Strip p (screen pixel column 352 + p) is bytes p * STRIP_ROWS onwards.
    std::array<uint8_t, STRIPS * STRIP_ROWS> column_buffer{};

  private:
    // Replaces palette_state by `next` only if it still holds `handled`.
    void advance_palette_state(PaletteState handled, PaletteState next);

    Machine& machine_;
    const std::span<const uint8_t, greetings_format::TITLE_SIZE> title_;
    const std::span<const uint8_t, greetings_format::TALL_PIXELS> tall_pixels_;
    const std::span<const uint8_t> scroll_text_;
    const std::span<const uint8_t, greetings_format::FONT_SIZE> font8x8_;
};

// The program entry: greetings with the data it carries.
void run_greetings(Machine& machine);
// How the host knows the program: its names, entry and --help lines.
extern const ProgramInfo GREETINGS_PROGRAM;

}  // namespace retrace
