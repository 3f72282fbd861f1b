#include "platform/pc_ops.h"

namespace retrace {
namespace {

constexpr uint16_t DSP_RESET = 0x226;
constexpr uint16_t DSP_READ_DATA = 0x22A;
constexpr uint16_t DSP_WRITE = 0x22C;
constexpr uint16_t COVOX_DATA = 0x378;
constexpr uint32_t DSP_RESET_DELAY_TURNS = 100;
constexpr int DSP_RESET_READS = 100;

}  // namespace

void program_timer(Machine& machine, uint16_t divisor) {
    machine.out8(0x43, 0x36);
    machine.out8(0x40, divisor & 0xFF);
    machine.out8(0x40, divisor >> 8);
}

void hook_vector(Machine& machine, uint8_t vector, InterruptHandler handler,
                 InterruptHandler& saved) {
    saved = machine.vector(vector);
    machine.set_vector(vector, handler);
}

void unhook_vector(Machine& machine, uint8_t vector, InterruptHandler saved) {
    machine.set_vector(vector, saved);
}

void send_eoi(Machine& machine) {
    machine.out8(0x20, 0x20);
}

uint8_t read_scan_code(Machine& machine) {
    return machine.in8(0x60);
}

void ack_keyboard(Machine& machine) {
    const uint8_t value = machine.in8(0x61);
    machine.out8(0x61, value | 0x80);
    machine.out8(0x61, value);
}

bool dsp_reset(Machine& machine) {
    machine.out8(DSP_RESET, 1);
    machine.busy_loop(DSP_RESET_DELAY_TURNS);
    machine.out8(DSP_RESET, 0);
    for (int read = 0; read < DSP_RESET_READS; ++read) {
        if (machine.in8(DSP_READ_DATA) == 0xAA) return true;
    }
    return false;
}

void dsp_write(Machine& machine, uint8_t value) {
    machine.out8(DSP_WRITE, value);
}

void dsp_wait_write_buffer(Machine& machine) {
    for (;;) {
        machine.skip_polling_reads(DSP_WRITE, machine.sound_blaster().write_buffer_free_at());
        if (!(machine.in8(DSP_WRITE) & 0x80)) return;
    }
}

void covox_write(Machine& machine, uint8_t value) {
    machine.out8(COVOX_DATA, value);
}

}  // namespace retrace
