// The shape of a frame as the CRTC draws it: the dot clock, the length of a line, the number of
// lines, and which lines are displayed or in the vertical retrace. Derived from the register
// values alone, so the beam position at any tick is a matter of arithmetic.
#pragma once

#include <array>
#include <cstdint>

namespace retrace {

struct CrtcTiming {
    // The vertical counter is 10 bits wide and the total is the register value plus 2.
    static constexpr uint32_t MAX_LINES = 0x3FF + 2;
    enum LineFlag : uint8_t { DISPLAYED = 1, RETRACE = 2 };

    uint64_t dot_hz = 0;
    uint32_t dots_per_char = 0;
    uint32_t dots_per_line = 0;
    uint32_t display_dots = 0;  // dots at the start of each line inside horizontal display enable
    uint32_t total_lines = 0;
    uint64_t frame_dots = 0;
    uint32_t retrace_start = 0;  // the line that starts the vertical retrace; none if >= total
    std::array<uint8_t, MAX_LINES> line_flags{};

    bool has_retrace() const { return retrace_start < total_lines; }

    static CrtcTiming from_registers(const std::array<uint8_t, 25>& crtc, uint8_t clocking_mode,
                                     uint8_t misc_output);
};

}  // namespace retrace
