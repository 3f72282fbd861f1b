#include "platform/vga/crtc_timing.h"

namespace retrace {
namespace {

constexpr uint64_t DOT_CLOCK_25_MHZ = 25'175'000;
constexpr uint64_t DOT_CLOCK_28_MHZ = 28'322'000;

// A 10-bit vertical value: eight bits in its own register, bits 8 and 9 spread over others.
uint32_t ten_bits(uint8_t low, uint8_t bit8_source, uint8_t bit8_mask, uint8_t bit9_source,
                  uint8_t bit9_mask) {
    return low | ((bit8_source & bit8_mask) ? 0x100u : 0u) |
           ((bit9_source & bit9_mask) ? 0x200u : 0u);
}

}  // namespace

CrtcTiming CrtcTiming::from_registers(const std::array<uint8_t, 25>& crtc, uint8_t clocking_mode,
                                      uint8_t misc_output) {
    const uint8_t overflow = crtc[0x07];
    const uint8_t max_scan_line = crtc[0x09];

    CrtcTiming t;
    t.dot_hz = ((misc_output >> 2) & 3) == 1 ? DOT_CLOCK_28_MHZ : DOT_CLOCK_25_MHZ;
    t.dots_per_char = (clocking_mode & 1) ? 8 : 9;
    const uint32_t chars_per_line = crtc[0x00] + 5u;
    const uint32_t display_chars = crtc[0x01] + 1u;
    t.dots_per_line = chars_per_line * t.dots_per_char;
    t.display_dots =
        (display_chars < chars_per_line ? display_chars : chars_per_line) * t.dots_per_char;
    t.total_lines = ten_bits(crtc[0x06], overflow, 0x01, overflow, 0x20) + 2;
    t.frame_dots = static_cast<uint64_t>(t.dots_per_line) * t.total_lines;

    const uint32_t display_end = ten_bits(crtc[0x12], overflow, 0x02, overflow, 0x40);
    const uint32_t blank_start = ten_bits(crtc[0x15], overflow, 0x08, max_scan_line, 0x20);
    const uint8_t blank_end = crtc[0x16];
    t.retrace_start = ten_bits(crtc[0x10], overflow, 0x04, overflow, 0x80);
    const uint8_t retrace_end = crtc[0x11] & 0x0F;

    // Blanking and retrace are flip-flops: set when the counter equals the start line, cleared
    // at the first later line whose low bits match the end value, wherever the counter has
    // wrapped to by then. The first pass settles the state carried over from the frame before.
    bool blanking = false, retrace = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t line = 0; line < t.total_lines; ++line) {
            if (line == blank_start) {
                blanking = true;
            } else if ((line & 0xFF) == blank_end) {
                blanking = false;
            }
            if (line == t.retrace_start) {
                retrace = true;
            } else if ((line & 0x0F) == retrace_end) {
                retrace = false;
            }
            const bool displayed = line <= display_end && !blanking && !retrace;
            t.line_flags[line] = (displayed ? DISPLAYED : 0) | (retrace ? RETRACE : 0);
        }
    }
    return t;
}

}  // namespace retrace
