// zoomer: shows a 320x200 PCX picture in mode 0x13, stretched from its first line down to its
// natural size; a key stretches it out again and ends the program. It hooks no interrupt and
// never waits for the retrace: frames come as fast as the machine copies them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/machine.h"
#include "platform/program.h"
#include "zoomer/pcx_layout.h"

namespace retrace {

class Zoomer {
    Machine& machine_;
    std::span<const uint8_t> pcx_file_;

  public:
    static constexpr size_t PICTURE_SIZE = pcx::PIXELS;
    // A last run of 63 bytes may begin at offset 64,000.
    static constexpr size_t PICTURE_BUFFER_SIZE = PICTURE_SIZE + pcx::MAX_RUN;
    static constexpr uint16_t LINE_BYTES = pcx::WIDTH;
    static constexpr uint16_t FIRST_FACTOR = 200;

    // `pcx_file` is the whole embedded file, header to palette.
    Zoomer(Machine& machine, std::span<const uint8_t> pcx_file);
    virtual ~Zoomer() = default;

    // The main sequence; ends through DOS terminate.
    [[noreturn]] void run();

    // Fills picture_buffer from the file and loads its palette into the DAC.
    void decode_pcx();
    // Screen line y shows picture line y / factor (factor 1 or more). Virtual so that tests
    // can see every frame drawn.
    virtual void draw_zoom_frame(uint16_t factor);
    void zoom_out_step();
    void zoom_in_step();

    uint16_t zoom_factor = FIRST_FACTOR;
    // Last, so that a write past its end leaves the object, where sanitizers see it.
    std::array<uint8_t, PICTURE_BUFFER_SIZE> picture_buffer{};

  private:
    bool key_waiting();
};

// The program entry: zoomer with the picture it carries.
void run_zoomer(Machine& machine);
// How the host knows the program: its names, entry and --help lines.
extern const ProgramInfo ZOOMER_PROGRAM;

}  // namespace retrace
