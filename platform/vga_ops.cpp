#include "platform/vga_ops.h"

namespace retrace {
namespace {

constexpr uint16_t SEQUENCER = 0x3C4;
constexpr uint16_t MISC_OUTPUT = 0x3C2;
constexpr uint16_t CRTC_INDEX = 0x3D4;
constexpr uint16_t CRTC_DATA = 0x3D5;
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t DAC_DATA = 0x3C9;
constexpr uint16_t INPUT_STATUS_1 = 0x3DA;
constexpr uint8_t VERTICAL_RETRACE_BIT = 0x08;
constexpr uint8_t DISPLAY_DISABLED_BIT = 0x01;

// The first tick from which a read of input status 1 finds the vertical retrace bit set.
Tick vertical_retrace_seen_from(const Machine& machine) {
    const Vga& vga = machine.vga();
    const Tick now = machine.now();
    // With monochrome addresses the port is unmapped and reads 0xFF.
    if (!(vga.misc_output() & 1) || vga.in_vertical_retrace(now)) return now;
    return vga.next_vertical_retrace(now);
}

// Polls input status 1 until `bit` is set. The retrace wait skips the reads that would see
// the bit clear; the display-disabled wait that follows it is a few reads at most.
void wait_for_status(Machine& machine, uint8_t bit) {
    for (;;) {
        if (bit == VERTICAL_RETRACE_BIT) {
            machine.skip_polling_reads(INPUT_STATUS_1, vertical_retrace_seen_from(machine));
        }
        if (machine.in8(INPUT_STATUS_1) & bit) return;
    }
}

}  // namespace

void set_video_mode(Machine& machine, uint8_t mode) {
    machine.bios().set_video_mode(mode);
}

void write_sequencer(Machine& machine, uint8_t index, uint8_t value) {
    machine.out16(SEQUENCER, static_cast<uint16_t>(value << 8 | index));
}

void write_misc_output(Machine& machine, uint8_t value) {
    machine.out8(MISC_OUTPUT, value);
}

void unlock_crtc(Machine& machine) {
    machine.out8(CRTC_INDEX, 0x11);
    const uint8_t value = machine.in8(CRTC_DATA);
    machine.out8(CRTC_DATA, value & 0x7F);
}

void write_crtc(Machine& machine, uint8_t index, uint8_t value) {
    machine.out16(CRTC_INDEX, static_cast<uint16_t>(value << 8 | index));
}

void set_start_address(Machine& machine, uint16_t address) {
    write_crtc(machine, 0x0C, address >> 8);
    write_crtc(machine, 0x0D, address & 0xFF);
}

void load_dac(Machine& machine, uint8_t first_entry, std::span<const uint8_t> rgb) {
    machine.out8(DAC_WRITE_INDEX, first_entry);
    for (uint8_t component : rgb.first(rgb.size() / 3 * 3)) machine.out8(DAC_DATA, component);
}

void wait_vretrace(Machine& machine) {
    const ForegroundWait wait(machine, ForegroundWait::For::RETRACE);
    wait_for_status(machine, VERTICAL_RETRACE_BIT);
    wait_for_status(machine, DISPLAY_DISABLED_BIT);
}

}  // namespace retrace
