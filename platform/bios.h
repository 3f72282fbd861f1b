// The BIOS of the virtual PC: the power-on handlers of vectors 8 (time of day) and 9
// (keyboard, US layout, 16-key buffer), the video mode set, the keyboard service 0x16 and the
// teletype output that DOS uses on the text screen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/interrupt_handler.h"
#include "platform/scheduler.h"

namespace retrace {

class Machine;

class Bios {
  public:
    static constexpr size_t KEY_BUFFER_SIZE = 16;

    explicit Bios(Machine& machine);

    // Puts the BIOS handlers into vectors 8 and 9 and sets text mode 0x03.
    void power_on();
    InterruptHandler timer_handler() const;
    InterruptHandler keyboard_handler() const;

    // Video service 0x10, function 0x00 (modes 0x13 and 0x03).
    void set_video_mode(uint8_t mode);
    // Video service 0x10, function 0x0E: one character at the cursor (CR, LF, BS, BEL handled;
    // the screen scrolls up at the bottom); the CRTC's cursor location follows the cursor.
    void teletype(char character);

    // Keyboard service 0x16. Function 0x00 waits for a key and takes it from the buffer;
    // function 0x01 reports the key waiting, if any, and leaves it there. A key is
    // scan code << 8 | character.
    uint16_t read_key();
    std::optional<uint16_t> peek_key();
    // The key at the head of the buffer, as DOS's console looks at it for Ctrl-C.
    std::optional<uint16_t> first_buffered_key() const;

    // Empties the buffer, as the DOS prompt's command line takes the keys typed ahead.
    void discard_buffered_keys() { key_count_ = 0; }
    // The characters waiting in the buffer (for the run report).
    std::string buffered_characters() const;
    size_t buffered_keys() const;
    uint32_t time_of_day_ticks() const { return time_of_day_; }

  private:
    void timer_interrupt();
    void keyboard_interrupt();
    bool store_key(uint16_t key);

    Machine& machine_;
    std::array<uint16_t, KEY_BUFFER_SIZE> key_buffer_{};
    size_t key_head_ = 0;
    size_t key_count_ = 0;
    uint8_t shift_state_ = 0;  // bit 0 right shift, bit 1 left shift, bit 2 ctrl, bit 3 alt
    uint32_t time_of_day_ = 0;
    Tick empty_answer_at_ = NEVER;  // when peek_key last found the buffer empty
    int cursor_column_ = 0;
    int cursor_row_ = 0;
};

}  // namespace retrace
