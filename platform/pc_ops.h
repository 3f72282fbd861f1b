// The timer, interrupt, keyboard and sound-device operations of the programs, as port
// accesses and vector-table writes.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace retrace {

constexpr uint8_t TIMER_VECTOR = 8;
constexpr uint8_t KEYBOARD_VECTOR = 9;

// Control word 0x36, then the divisor low byte first; 0 means 65,536 (the BIOS rate).
void program_timer(Machine& machine, uint16_t divisor);
// Saves the vector's current handler in `saved`, then installs `handler`.
void hook_vector(Machine& machine, uint8_t vector, InterruptHandler handler,
                 InterruptHandler& saved);
void unhook_vector(Machine& machine, uint8_t vector, InterruptHandler saved);
void send_eoi(Machine& machine);
uint8_t read_scan_code(Machine& machine);
void ack_keyboard(Machine& machine);
// 1 to 0x226, 100 turns of a delay loop, 0 to 0x226, then up to 100 reads of 0x22A; true at
// the first read of 0xAA.
bool dsp_reset(Machine& machine);
void dsp_write(Machine& machine, uint8_t value);  // one byte to 0x22C, no wait
void dsp_wait_write_buffer(Machine& machine);     // reads 0x22C until bit 7 is clear
void covox_write(Machine& machine, uint8_t value);

}  // namespace retrace
