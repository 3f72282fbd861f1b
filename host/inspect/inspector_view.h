// What the inspector shows of the machine for one frame: a read-only copy of its state taken at
// the vertical retrace that completed the frame, so that the panel stays in step with the
// picture and painting it never touches the machine.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/dac_output.h"
#include "platform/music_status.h"

namespace retrace {

struct InspectorView {
    // One mark per scan line of the frame, counted from its top.
    enum LineMark : uint8_t {
        DISPLAYED = 1,
        RETRACE = 2,
        DAC_WRITE = 4,
        START_LATCHED = 8,  // the line before the first displayed one
    };

    Tick when = 0;
    double seconds = 0;

    // The mode and its timing.
    uint8_t bios_mode = 0;
    bool text_mode = false;
    bool chain_4 = false;
    int width = 0;   // displayed pixels of a line
    int height = 0;  // displayed lines (after doubled scan lines)
    double dot_clock_mhz = 0;
    int dots_per_char = 0;
    int total_lines = 0;
    int displayed_lines = 0;
    double refresh_hz = 0;
    int offset = 0;        // CRTC offset register: half the bytes of a memory row
    int line_compare = 0;  // 10 bits
    uint16_t start_address = 0;

    // Video memory as the current mode lays it out: four planes, 64 KB each.
    std::vector<uint8_t> planes;   // plane p's byte at offset o is planes[p * 65536 + o]
    int memory_quads_per_row = 0;  // offsets of one memory row (4 pixels each)
    int memory_offsets = 0;        // offsets reachable by the scan-out (16 K or 64 K)
    int memory_rows_shown = 0;     // memory rows that the screen shows
    // In text mode a memory row is a row of cells: character in plane 0, attribute in plane 1,
    // glyphs in plane 2; the attribute's nibbles pick two of these DAC entries.
    std::array<uint8_t, 16> text_colours{};
    uint8_t text_background_mask = 0x0F;  // 0x07 while the attribute's top bit means blink
    int text_scan_lines = 16;             // scan lines of a character cell

    // The palette at the retrace, and the entries written during the frame.
    std::array<uint8_t, 768> dac{};
    std::bitset<256> dac_changed;
    std::vector<uint8_t> line_marks;       // total_lines entries
    std::vector<uint16_t> line_dac_entry;  // the first entry written on a line with a write
    int dac_writes = 0;

    // The CPU's work in the frame that ended at this retrace, against the frame's length (the
    // time between retraces), and the frames the program was late for so far.
    Tick frame_busy = 0;
    Tick frame_length = 0;
    uint64_t late_frames = 0;

    // Timer and interrupts, over the last second of virtual time.
    uint16_t timer_divisor = 0;
    double timer_hz = 0;
    std::array<double, 8> interrupts_per_second{};
    double handler_share = 0;

    // Sound: the DAC its bytes reached, the last 40 ms of bytes and their level (0 to 1).
    SoundDevice sound_device = SoundDevice::NONE;
    std::vector<uint8_t> scope;
    double level = 0;

    // The music of the player that is playing, if one publishes its status.
    std::optional<MusicStatus> music;
};

}  // namespace retrace
