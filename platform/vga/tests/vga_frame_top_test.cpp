// What a frame takes at its top: the start address once, the DAC as the beam meets it, so
// that DAC writes made while a frame is on display show from the pixel the beam was drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "platform/machine.h"
#include "platform/vga/tests/vga_test_support.h"

namespace retrace {
namespace {

using namespace vga_testing;
using Rgb = std::array<uint8_t, 3>;

CrtcTiming timing_of(const Vga& vga) {
    std::array<uint8_t, 25> crtc{};
    for (size_t i = 0; i < crtc.size(); ++i) crtc[i] = vga.crtc(static_cast<uint8_t>(i));
    return CrtcTiming::from_registers(crtc, vga.sequencer(1), vga.misc_output());
}

// A few dots into scan line `line` of frame `frame`, for a mode set at tick 0.
Tick tick_of_line(const Vga& vga, uint64_t frame, uint32_t line) {
    const CrtcTiming timing = timing_of(vga);
    return tick_of_dot(frame * timing.frame_dots + uint64_t{line} * timing.dots_per_line + 8,
                       timing.dot_hz);
}

// Where the beam is at tick t, for a mode set at tick 0.
struct Beam {
    uint32_t line;
    uint32_t dot;  // from the line's start
};

Beam beam_at(const Vga& vga, Tick t) {
    const CrtcTiming timing = timing_of(vga);
    const uint64_t dot = (t * timing.dot_hz / MASTER_HZ) % timing.frame_dots;
    return {static_cast<uint32_t>(dot / timing.dots_per_line),
            static_cast<uint32_t>(dot % timing.dots_per_line)};
}

void write_dac_entry(Vga& vga, uint8_t entry, const Rgb& six_bit) {
    vga.write_port(DAC_WRITE_INDEX, entry);
    for (uint8_t component : six_bit) vga.write_port(DAC_DATA, component);
}

Frame frame_on_display(const Vga& vga) {
    Frame frame;
    vga.scan_out(frame);
    return frame;
}

// The text cursor sits in the first column after a mode set; these tests look at every pixel.
void hide_cursor(Vga& vga) {
    write_indexed(vga, CRTC, 0x0A, 0x20);
}

Rgb pixel(const Frame& frame, int x, int y) {
    const uint8_t* rgb = &frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3];
    return {rgb[0], rgb[1], rgb[2]};
}

// A place in the frame in drawing order: its row, then its pixel.
struct Place {
    int row;
    int x;
    auto operator<=>(const Place&) const = default;
};

// Pixels drawn from `from` on, up to but not including `to`.
struct Span {
    Place from, to;
};

// Counts the pixels that are not red inside one of `red` and not black outside them all.
int pixels_off(const Frame& frame, std::initializer_list<Span> red) {
    constexpr Rgb BLACK_8 = {0, 0, 0};
    constexpr Rgb RED_8 = {255, 0, 0};
    int wrong = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const Place place{y, x};
            const bool in_red = std::any_of(red.begin(), red.end(), [&place](const Span& span) {
                return span.from <= place && place < span.to;
            });
            wrong += pixel(frame, x, y) != (in_red ? RED_8 : BLACK_8);
        }
    }
    return wrong;
}

enum class Mode { MODE_13, TEXT, TWEAKED_480 };

void set_mode(Vga& vga, Mode mode) {
    switch (mode) {
        case Mode::MODE_13:
            vga.set_mode(0x13);
            break;
        case Mode::TEXT:
            vga.set_mode(0x03);
            hide_cursor(vga);
            break;
        case Mode::TWEAKED_480:
            set_tweaked_mode(vga, TABLE_480);  // memory cleared: every pixel is entry 0
            break;
    }
    write_dac_entry(vga, 0, {0, 0, 0});  // before the frame: text mode's 0 is black too
}

// Entry 0 (every pixel of a cleared graphics screen, the background of a blank text screen)
// turns red with the beam at a given line and dot: the pixels from the one the beam was drawing
// on are red, those before black, and the frame after is red throughout. Mode 0x13 and the
// 360-pixel modes draw a pixel in two dots, text mode in one; mode 0x13 shows each of its 200
// rows on two lines, from the DAC its first line met.
TEST(VgaFrameTop, DacWriteShowsFromThePixelTheBeamWasDrawing) {
    struct Case {
        Mode mode;
        uint32_t line, dot;  // of the write
        int first_row;       // the frame's row it shows from (its height: none)
        int dots_per_pixel;  // 0: shows from the row's first pixel
    };
    const Case cases[] = {
        {Mode::MODE_13, 0, 0, 0, 2},          {Mode::MODE_13, 100, 8, 50, 2},
        {Mode::MODE_13, 100, 637, 50, 2},     {Mode::MODE_13, 100, 640, 51, 0},  // blanking
        {Mode::MODE_13, 101, 300, 51, 0},     {Mode::MODE_13, 399, 20, 200, 0},
        {Mode::MODE_13, 420, 20, 200, 0},     {Mode::TEXT, 0, 0, 0, 1},
        {Mode::TEXT, 123, 8, 123, 1},         {Mode::TEXT, 200, 500, 200, 1},
        {Mode::TEXT, 200, 718, 200, 1},       {Mode::TEXT, 200, 725, 201, 0},
        {Mode::TEXT, 410, 20, 400, 0},        {Mode::TWEAKED_480, 240, 360, 240, 2},
        {Mode::TWEAKED_480, 240, 730, 241, 0}};
    for (const Case& c : cases) {
        Machine machine;
        Vga& vga = machine.vga();
        set_mode(vga, c.mode);
        const CrtcTiming timing = timing_of(vga);
        machine.advance_to(tick_of_dot(
            timing.frame_dots + uint64_t{c.line} * timing.dots_per_line + c.dot, timing.dot_hz));
        write_dac_entry(vga, 0, {63, 0, 0});
        // The write lands on the first tick at or after the dot, which may be the dot after.
        const Beam beam = beam_at(vga, machine.now());
        ASSERT_EQ(beam.line, c.line);
        const int first_x = c.dots_per_pixel ? static_cast<int>(beam.dot) / c.dots_per_pixel : 0;
        const Frame frame = frame_on_display(vga);
        EXPECT_EQ(pixels_off(frame, {{{c.first_row, first_x}, {frame.height, 0}}}), 0)
            << "mode " << int(c.mode) << ", write at line " << c.line << " dot " << beam.dot;
        machine.advance_to(tick_of_line(vga, 2, 0));
        EXPECT_EQ(pixels_off(frame_on_display(vga), {{{0, 0}, {frame.height, 0}}}), 0)
            << "the frame after";
    }
}

// The loading flicker: colour 0 red, then black again. A pair within one line leaves a red
// dash across part of it; a pair further apart a band from the first pixel to the second.
TEST(VgaFrameTop, RedThenBlackDrawsADashOrABandForEachPair) {
    Machine machine;
    Vga& vga = machine.vga();
    set_mode(vga, Mode::TEXT);
    const CrtcTiming timing = timing_of(vga);
    // Where the beam is asked to be for each red write and the black write after it.
    const std::array<std::pair<Beam, Beam>, 3> pairs = {
        {{{40, 100}, {40, 190}}, {{41, 700}, {42, 30}}, {{200, 10}, {203, 10}}}};
    std::vector<Place> places;
    for (const auto& [red, black] : pairs) {
        for (const Beam& target : {red, black}) {
            machine.advance_to(tick_of_dot(
                timing.frame_dots + uint64_t{target.line} * timing.dots_per_line + target.dot,
                timing.dot_hz));
            write_dac_entry(vga, 0, places.size() % 2 == 0 ? Rgb{63, 0, 0} : Rgb{0, 0, 0});
            const Beam beam = beam_at(vga, machine.now());
            places.push_back({static_cast<int>(beam.line), static_cast<int>(beam.dot)});
        }
    }
    const Frame frame = frame_on_display(vga);
    ASSERT_EQ(frame.height, 400);
    EXPECT_LT(places[1].x - places[0].x, 100) << "a dash, not a line";
    EXPECT_EQ(
        pixels_off(frame, {{places[0], places[1]}, {places[2], places[3]}, {places[4], places[5]}}),
        0);
}

// The start address shows whole frames: a write while a frame is shown, or in its blanking,
// takes effect at the next frame's top.
TEST(VgaFrameTop, StartAddressIsTakenOnceAFrameBeforeItsFirstLine) {
    Machine machine;
    Vga& vga = machine.vga();
    set_patterned_mode_13(vga);
    const auto start_shown = [&vga] {
        Frame frame;
        vga.scan_out(frame);
        return dac_entry_at(frame, 0, 0);
    };
    const auto set_start = [&vga](uint16_t start) {
        write_indexed(vga, CRTC, 0x0C, start >> 8);
        write_indexed(vga, CRTC, 0x0D, start & 0xFF);
    };
    machine.advance_to(tick_of_line(vga, 1, 100));
    set_start(0x0100);
    machine.advance_to(tick_of_line(vga, 1, 300));
    EXPECT_EQ(start_shown(), pattern(0)) << "written during the display";
    machine.advance_to(tick_of_line(vga, 2, 0));
    EXPECT_EQ(start_shown(), pattern(0x0400));
    machine.advance_to(tick_of_line(vga, 2, 420));
    set_start(0x0200);
    EXPECT_EQ(start_shown(), pattern(0x0400)) << "written during the retrace";
    machine.advance_to(tick_of_line(vga, 3, 10));
    EXPECT_EQ(start_shown(), pattern(0x0800));
}

}  // namespace
}  // namespace retrace
