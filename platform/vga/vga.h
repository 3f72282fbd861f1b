// The VGA adapter: four 64 KB planes behind the memory window at A000, the sequencer,
// miscellaneous output, CRTC, graphics controller, attribute controller, DAC and input status 1.
// The beam position, and so the retrace bits, follow from the CRTC timing and the dot clock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/port_device.h"
#include "platform/scheduler.h"
#include "platform/vga/crtc_timing.h"

namespace retrace {

// One displayed picture as the monitor shows it: one pixel per displayed pixel, doubled scan
// lines removed, 8-bit RGB converted from the DAC's 6-bit components.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes, rows top to bottom
};

class Vga final : public PortDevice {
  public:
    static constexpr size_t PLANE_SIZE = 65536;
    // In text mode the glyphs lie in plane 2, one 32-byte slot per character.
    static constexpr int FONT_PLANE = 2;
    static constexpr int FONT_GLYPH_STRIDE = 32;

    // One DAC component written during a frame: where the beam was (the scan line counted from
    // the frame's top, the dot counted from the line's start) and the component's index
    // (entry * 3 + red/green/blue).
    struct DacWrite {
        uint16_t line;
        uint16_t dot;
        uint16_t component;
        uint8_t value;
    };

    explicit Vga(Scheduler& scheduler);

    // Ports 0x3C0-0x3CF, 0x3D4/0x3D5 and 0x3DA (0x3B4/0x3B5/0x3BA while the miscellaneous
    // output selects monochrome addresses). Unhandled ports read 0xFF.
    uint8_t read_port(uint16_t port) override;
    void write_port(uint16_t port, uint8_t value) override;

    // CPU access through the graphics memory window (offset within segment A000), honouring
    // chain-4, the map mask and read map select. While the graphics controller maps video
    // memory at B000 or B800 (text mode) the window is empty: writes vanish, reads give 0xFF.
    void write_memory(uint16_t offset, uint8_t value);
    // Runs of bytes from `offset` on (wrapping at 64 KB), each written as write_memory writes
    // it: the registers that route them are read once a run.
    void write_memory_run(uint16_t offset, const uint8_t* bytes, size_t count);
    void fill_memory_run(uint16_t offset, uint8_t value, size_t count);
    uint8_t read_memory(uint16_t offset);

    // The BIOS mode set: loads the standard register set of mode 0x13 or 0x03, clears video
    // memory, loads the default DAC colours and, in text mode, fills the screen with blank
    // light-grey cells and puts the font into plane 2. Other modes are ignored.
    void set_mode(uint8_t mode);
    // The number of the last BIOS mode set, whatever the registers hold since.
    uint8_t mode() const { return mode_; }
    // The BIOS mode (0x13 or 0x03) whose register set the adapter holds now, judged by the
    // bits that make the mode: clock, memory organisation and CRTC timing; nothing when the
    // registers are those of no BIOS mode, such as a tweaked mode. The start address, cursor,
    // line compare, map mask and write and read modes may hold any value.
    std::optional<uint8_t> bios_mode_in_registers() const;

    // Text mode character cells (80x25): character and attribute, as the BIOS writes them.
    void write_text_cell(int column, int row, uint8_t character, uint8_t attribute);
    uint8_t text_character(int column, int row) const;

    // Beam timing. Vertical retrace begins at the returned tick (never before `after`).
    Tick next_vertical_retrace(Tick after) const;
    bool in_vertical_retrace(Tick t) const;
    double frames_per_second() const;
    // Input status 1 as a read at tick t finds it: bit 3 vertical retrace, bit 0 display
    // disabled (outside the displayed part of the line or frame).
    uint8_t input_status_1(Tick t) const;

    // Renders the frame on display from the current registers and memory, with the start
    // address as the frame's top took it (a change shows from the next frame) and the colours
    // the DAC gave each pixel: a DAC write made while the frame is on display takes effect from
    // the pixel the beam was drawing, one made in a line's horizontal blanking from the next
    // displayed line, one made after the last displayed line from the next frame's first line.
    // Text shows the cursor, blinking, as the CRTC's cursor registers give it.
    void scan_out(Frame& frame) const;
    // The frame the beam is in at tick t, counted from power-on (the first is 0) across mode
    // sets and timing changes: the count the cursor blinks by (16 frames shown, 16 hidden).
    uint64_t frame_count(Tick t) const { return frames_before_epoch_ + frame_at(t); }

    // State for tests and the machine audit.
    uint8_t sequencer(uint8_t index) const { return sequencer_[index & 7]; }
    uint8_t crtc(uint8_t index) const { return crtc_[index % crtc_.size()]; }
    uint8_t misc_output() const { return misc_output_; }
    uint8_t graphics(uint8_t index) const { return graphics_[index % graphics_.size()]; }
    uint8_t attribute(uint8_t index) const { return attribute_[index % attribute_.size()]; }
    uint16_t start_address() const { return static_cast<uint16_t>(crtc_[0x0C] << 8 | crtc_[0x0D]); }
    const std::array<uint8_t, 768>& dac() const { return dac_; }
    uint8_t plane_byte(int plane, uint16_t offset) const { return planes_[plane][offset]; }
    const std::array<uint8_t, PLANE_SIZE>& plane(int plane) const { return planes_[plane]; }

    // For observers of the machine (the inspector): the frame's shape as the CRTC draws it,
    // the start address that the frame on display took at its top and the DAC writes made
    // since its top, in order.
    const CrtcTiming& timing() const { return timing_; }
    uint16_t frame_start_address() const { return frame_top().start_address; }
    // The DAC writes made since the last vertical retrace began, each with its line counted from
    // the top of the frame it fell in: those of the last retrace and blank (which set the colours
    // at this frame's top) and those made during this frame, in order.
    std::vector<DacWrite> dac_writes_since_retrace() const;
    // The DAC entry of each of the sixteen text colours, through the palette registers and the
    // colour select.
    std::array<uint8_t, 16> text_colour_entries() const;

  private:
    static constexpr uint64_t NO_FRAME = ~uint64_t{0};

    // Implementation state; see the vga_*.cpp files.
    void timing_changed();
    void write_crtc_register(uint8_t index, uint8_t value);
    void write_attribute_port(uint8_t value);
    bool colour_addresses() const { return misc_output_ & 1; }
    bool window_at_a000() const;
    template <class ByteAt>
    void write_run(uint16_t offset, size_t count, ByteAt byte_at);
    uint64_t dots_since_epoch(Tick t) const;
    uint64_t dot_in_frame(Tick t) const { return dots_since_epoch(t) % timing_.frame_dots; }
    void scan_out_graphics(Frame& frame) const;
    void scan_out_text(Frame& frame) const;
    void write_dac_component(uint8_t value);

    // What the frame on display took at its top, and the DAC writes made since, in order.
    struct FrameTop {
        uint16_t start_address;
        const std::array<uint8_t, 768>& dac;
        std::span<const DacWrite> dac_writes;
    };
    FrameTop frame_top() const;
    // Before the first change in a frame to what the scan-out takes at the frame's top, keeps
    // those values as the frame began.
    void keep_frame_top();
    uint64_t frame_at(Tick t) const { return dots_since_epoch(t) / timing_.frame_dots; }

    Scheduler& scheduler_;
    uint8_t mode_ = 0x03;
    std::array<std::array<uint8_t, PLANE_SIZE>, 4> planes_{};
    std::array<uint8_t, 8> sequencer_{};
    std::array<uint8_t, 25> crtc_{};
    std::array<uint8_t, 9> graphics_{};
    std::array<uint8_t, 21> attribute_{};
    std::array<uint8_t, 768> dac_{};
    uint8_t misc_output_ = 0x67;
    uint8_t sequencer_index_ = 0;
    uint8_t crtc_index_ = 0;
    uint8_t graphics_index_ = 0;
    uint8_t attribute_index_ = 0;
    bool attribute_flip_flop_ = false;
    uint16_t dac_write_index_ = 0;  // entry * 3 + component
    uint16_t dac_read_index_ = 0;
    // The frame (counted from the timing epoch) that the values below belong to.
    uint64_t kept_frame_ = NO_FRAME;
    uint16_t start_address_at_frame_top_ = 0;
    std::array<uint8_t, 768> dac_at_frame_top_{};
    std::vector<DacWrite> dac_writes_;
    // The DAC writes of the frame before the kept one, when it was the one just before.
    std::vector<DacWrite> earlier_dac_writes_;
    Tick timing_epoch_ = 0;             // the beam was at the top-left of the frame at this tick
    uint64_t frames_before_epoch_ = 0;  // frames begun before the timing epoch
    CrtcTiming timing_;                 // follows the registers; recomputed by timing_changed()
};

}  // namespace retrace
