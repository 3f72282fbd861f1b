#include "platform/bios.h"

#include "platform/keymap.h"
#include "platform/machine.h"

namespace retrace {
namespace {

constexpr uint8_t SHIFT_RIGHT = 0x01, SHIFT_LEFT = 0x02, SHIFT_CTRL = 0x04, SHIFT_ALT = 0x08;
constexpr uint32_t TICKS_PER_DAY = 0x1800B0;
constexpr int TEXT_COLUMNS = 80, TEXT_ROWS = 25;
constexpr uint8_t TEXT_ATTRIBUTE = 0x07;  // light grey on black
constexpr uint16_t CRTC_INDEX = 0x3D4;
constexpr uint8_t CRTC_CURSOR_LOCATION_HIGH = 0x0E;
constexpr uint8_t CRTC_CURSOR_LOCATION_LOW = 0x0F;
// A mode set reprograms every register and clears 256 KB of video memory.
constexpr Tick MODE_SET_TICKS = MASTER_HZ / 200;

uint8_t shift_bit(uint8_t scan_code) {
    switch (scan_code & 0x7F) {
        case SCAN_RIGHT_SHIFT:
            return SHIFT_RIGHT;
        case SCAN_LEFT_SHIFT:
            return SHIFT_LEFT;
        case SCAN_CTRL:
            return SHIFT_CTRL;
        case SCAN_ALT:
            return SHIFT_ALT;
        default:
            return 0;
    }
}

}  // namespace

Bios::Bios(Machine& machine) : machine_(machine) {}

void Bios::power_on() {
    machine_.set_vector(8, timer_handler());
    machine_.set_vector(9, keyboard_handler());
    machine_.scheduler().set_due(EventSource::TIMER, machine_.now() + machine_.pit().period());
    machine_.vga().set_mode(0x03);
}

InterruptHandler Bios::timer_handler() const {
    return InterruptHandler::of<&Bios::timer_interrupt>(const_cast<Bios*>(this));
}

InterruptHandler Bios::keyboard_handler() const {
    return InterruptHandler::of<&Bios::keyboard_interrupt>(const_cast<Bios*>(this));
}

void Bios::timer_interrupt() {
    time_of_day_ = (time_of_day_ + 1) % TICKS_PER_DAY;
    machine_.out8(0x20, 0x20);
}

void Bios::keyboard_interrupt() {
    const uint8_t code = machine_.in8(0x60);
    if (const uint8_t bit = shift_bit(code)) {
        shift_state_ = (code & SCAN_RELEASE) ? shift_state_ & ~bit : shift_state_ | bit;
    } else if (!(code & SCAN_RELEASE)) {
        const uint8_t modifiers =
            ((shift_state_ & (SHIFT_LEFT | SHIFT_RIGHT)) ? MODIFIER_SHIFT : 0) |
            ((shift_state_ & SHIFT_CTRL) ? MODIFIER_CTRL : 0) |
            ((shift_state_ & SHIFT_ALT) ? MODIFIER_ALT : 0);
        if (const auto key = bios_key_word(code, modifiers)) store_key(*key);
    }
    // Acknowledge the key to the controller, then end the interrupt.
    const uint8_t port_b = machine_.in8(0x61);
    machine_.out8(0x61, port_b | 0x80);
    machine_.out8(0x61, port_b);
    machine_.out8(0x20, 0x20);
}

bool Bios::store_key(uint16_t key) {
    if (key_count_ == KEY_BUFFER_SIZE) return false;  // full: the key is dropped
    key_buffer_[(key_head_ + key_count_) % KEY_BUFFER_SIZE] = key;
    ++key_count_;
    return true;
}

uint16_t Bios::read_key() {
    machine_.advance(machine_.profile().interrupt_entry);
    // The service waits with interrupts enabled, or IRQ1 could never bring the key; the
    // caller's interrupt flag comes back with the IRET.
    const bool caller_flag = machine_.interrupt_flag();
    machine_.sti();
    {
        const ForegroundWait wait(machine_, ForegroundWait::For::KEY);
        machine_.idle_until_nonzero(key_count_);
    }
    if (!caller_flag) machine_.cli();
    const uint16_t key = key_buffer_[key_head_];
    key_head_ = (key_head_ + 1) % KEY_BUFFER_SIZE;
    --key_count_;
    return key;
}

std::optional<uint16_t> Bios::peek_key() {
    const Tick cost = machine_.profile().interrupt_entry;
    // Asked again at once after an empty answer, with nothing done in between: the program is
    // polling (and its loop does nothing else), so its empty answers up to the next event,
    // which alone can bring a key, are skipped.
    if (machine_.now() == empty_answer_at_) machine_.skip_undisturbed_steps(cost);
    machine_.advance(cost);
    const std::optional<uint16_t> key = first_buffered_key();
    empty_answer_at_ = key ? NEVER : machine_.now();
    return key;
}

std::optional<uint16_t> Bios::first_buffered_key() const {
    if (key_count_ == 0) return std::nullopt;
    return key_buffer_[key_head_];
}

std::string Bios::buffered_characters() const {
    std::string characters;
    for (size_t i = 0; i < key_count_; ++i) {
        const char c = static_cast<char>(key_buffer_[(key_head_ + i) % KEY_BUFFER_SIZE] & 0xFF);
        if (c != 0) characters += c;
    }
    return characters;
}

size_t Bios::buffered_keys() const {
    return key_count_;
}

void Bios::set_video_mode(uint8_t mode) {
    machine_.vga().set_mode(mode);
    cursor_column_ = cursor_row_ = 0;
    machine_.advance(MODE_SET_TICKS);
}

void Bios::teletype(char character) {
    machine_.advance(machine_.profile().interrupt_entry);
    Vga& vga = machine_.vga();
    if (vga.mode() != 0x03) return;
    switch (character) {
        case '\r':
            cursor_column_ = 0;
            break;
        case '\n':
            ++cursor_row_;
            break;
        case '\b':
            if (cursor_column_ > 0) --cursor_column_;
            break;
        case '\a':
            break;
        default:
            vga.write_text_cell(cursor_column_, cursor_row_, static_cast<uint8_t>(character),
                                TEXT_ATTRIBUTE);
            if (++cursor_column_ == TEXT_COLUMNS) {
                cursor_column_ = 0;
                ++cursor_row_;
            }
            break;
    }
    if (cursor_row_ == TEXT_ROWS) {
        for (int row = 1; row < TEXT_ROWS; ++row) {
            for (int column = 0; column < TEXT_COLUMNS; ++column) {
                const uint16_t cell = static_cast<uint16_t>(row * TEXT_COLUMNS + column);
                vga.write_text_cell(column, row - 1, vga.text_character(column, row),
                                    vga.plane_byte(1, cell));
            }
        }
        for (int column = 0; column < TEXT_COLUMNS; ++column) {
            vga.write_text_cell(column, TEXT_ROWS - 1, ' ', TEXT_ATTRIBUTE);
        }
        cursor_row_ = TEXT_ROWS - 1;
    }
    // The CRTC shows the cursor where the next character goes.
    const auto cell = static_cast<uint16_t>(cursor_row_ * TEXT_COLUMNS + cursor_column_);
    machine_.out16(CRTC_INDEX, static_cast<uint16_t>((cell >> 8) << 8 | CRTC_CURSOR_LOCATION_HIGH));
    machine_.out16(CRTC_INDEX,
                   static_cast<uint16_t>((cell & 0xFF) << 8 | CRTC_CURSOR_LOCATION_LOW));
}

}  // namespace retrace
