// Port decoding: the index/data pairs of the sequencer, CRTC and graphics controller, the
// attribute controller's flip-flop, the DAC's auto-incrementing index and the status register.
#include "platform/vga/vga.h"

namespace retrace {
namespace {

constexpr uint16_t ATTRIBUTE_WRITE = 0x3C0;
constexpr uint16_t ATTRIBUTE_READ = 0x3C1;
constexpr uint16_t MISC_OUTPUT_WRITE = 0x3C2;
constexpr uint16_t SEQUENCER_INDEX = 0x3C4;
constexpr uint16_t SEQUENCER_DATA = 0x3C5;
constexpr uint16_t DAC_READ_INDEX = 0x3C7;
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t DAC_DATA = 0x3C9;
constexpr uint16_t MISC_OUTPUT_READ = 0x3CC;
constexpr uint16_t GRAPHICS_INDEX = 0x3CE;
constexpr uint16_t GRAPHICS_DATA = 0x3CF;
// The CRTC and input status 1 answer at 0x3Dx with colour addressing, 0x3Bx without.
constexpr uint16_t CRTC_INDEX = 0x04;
constexpr uint16_t CRTC_DATA = 0x05;
constexpr uint16_t INPUT_STATUS_1 = 0x0A;

constexpr uint8_t CLOCKING_MODE = 0x01;
constexpr uint8_t MISC_CLOCK_SELECT = 0x0C;
constexpr uint8_t CRTC_OVERFLOW = 0x07;
constexpr uint8_t CRTC_LINE_COMPARE_BIT_8 = 0x10;
constexpr uint8_t CRTC_RETRACE_END = 0x11;
constexpr uint8_t CRTC_PROTECT = 0x80;
constexpr uint8_t CRTC_START_ADDRESS_HIGH = 0x0C;
constexpr uint8_t CRTC_START_ADDRESS_LOW = 0x0D;
constexpr uint16_t DAC_COMPONENTS = 768;

// The bits of a CRTC register that move the beam timing or the display and retrace lines.
uint8_t crtc_timing_bits(uint8_t index) {
    switch (index) {
        case 0x00:
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x10:
        case 0x12:
        case 0x15:
        case 0x16:
            return 0xFF;
        case CRTC_OVERFLOW:
            return static_cast<uint8_t>(~CRTC_LINE_COMPARE_BIT_8);
        case 0x09:
            return 0x20;  // bit 9 of the start of vertical blanking
        case CRTC_RETRACE_END:
            return 0x0F;
        default:
            return 0;
    }
}

}  // namespace

uint8_t Vga::read_port(uint16_t port) {
    switch (port) {
        case ATTRIBUTE_WRITE:
            return attribute_index_;
        case ATTRIBUTE_READ: {
            const uint8_t index = attribute_index_ & 0x1F;
            return index < attribute_.size() ? attribute_[index] : 0xFF;
        }
        case SEQUENCER_INDEX:
            return sequencer_index_;
        case SEQUENCER_DATA:
            return sequencer_[sequencer_index_ & 7];
        case DAC_WRITE_INDEX:
            return static_cast<uint8_t>(dac_write_index_ / 3);
        case DAC_DATA: {
            const uint8_t value = dac_[dac_read_index_];
            dac_read_index_ = (dac_read_index_ + 1) % DAC_COMPONENTS;
            return value;
        }
        case MISC_OUTPUT_READ:
            return misc_output_;
        case GRAPHICS_INDEX:
            return graphics_index_;
        case GRAPHICS_DATA:
            return graphics_index_ < graphics_.size() ? graphics_[graphics_index_] : 0xFF;
        default:
            break;
    }
    const uint16_t crtc_base = colour_addresses() ? 0x3D0 : 0x3B0;
    switch (port - crtc_base) {
        case CRTC_INDEX:
            return crtc_index_;
        case CRTC_DATA:
            return crtc_index_ < crtc_.size() ? crtc_[crtc_index_] : 0xFF;
        case INPUT_STATUS_1:
            attribute_flip_flop_ = false;
            return input_status_1(scheduler_.now());
        default:
            return 0xFF;
    }
}

void Vga::write_port(uint16_t port, uint8_t value) {
    switch (port) {
        case ATTRIBUTE_WRITE:
            write_attribute_port(value);
            return;
        case MISC_OUTPUT_WRITE: {
            const uint8_t old = misc_output_;
            misc_output_ = value;
            if ((old ^ value) & MISC_CLOCK_SELECT) timing_changed();
            return;
        }
        case SEQUENCER_INDEX:
            sequencer_index_ = value;
            return;
        case SEQUENCER_DATA: {
            const uint8_t index = sequencer_index_ & 7;
            const uint8_t old = sequencer_[index];
            sequencer_[index] = value;
            if (index == CLOCKING_MODE && ((old ^ value) & 1)) timing_changed();
            return;
        }
        case DAC_READ_INDEX:
            dac_read_index_ = value * 3;
            return;
        case DAC_WRITE_INDEX:
            dac_write_index_ = value * 3;
            return;
        case DAC_DATA:
            write_dac_component(value);
            return;
        case GRAPHICS_INDEX:
            graphics_index_ = value & 0x0F;
            return;
        case GRAPHICS_DATA:
            if (graphics_index_ < graphics_.size()) graphics_[graphics_index_] = value;
            return;
        default:
            break;
    }
    const uint16_t crtc_base = colour_addresses() ? 0x3D0 : 0x3B0;
    if (port == crtc_base + CRTC_INDEX) {
        crtc_index_ = value;
    } else if (port == crtc_base + CRTC_DATA && crtc_index_ < crtc_.size()) {
        write_crtc_register(crtc_index_, value);
    }
}

void Vga::write_crtc_register(uint8_t index, uint8_t value) {
    if (index == CRTC_START_ADDRESS_HIGH || index == CRTC_START_ADDRESS_LOW) keep_frame_top();
    uint8_t& reg = crtc_[index];
    const uint8_t old = reg;
    if ((crtc_[CRTC_RETRACE_END] & CRTC_PROTECT) && index <= CRTC_OVERFLOW) {
        // Protected timing registers; only line compare bit 8 gets through.
        if (index != CRTC_OVERFLOW) return;
        reg = (reg & ~CRTC_LINE_COMPARE_BIT_8) | (value & CRTC_LINE_COMPARE_BIT_8);
    } else {
        reg = value;
    }
    if ((old ^ reg) & crtc_timing_bits(index)) timing_changed();
}

void Vga::write_attribute_port(uint8_t value) {
    if (!attribute_flip_flop_) {
        attribute_index_ = value & 0x3F;  // bit 5 is the palette address source
    } else if ((attribute_index_ & 0x1F) < attribute_.size()) {
        attribute_[attribute_index_ & 0x1F] = value;
    }
    attribute_flip_flop_ = !attribute_flip_flop_;
}

}  // namespace retrace
