// Runs greetings on a virtual PC with a key script and records what every pass of the frame
// loop leaves behind, and every upload of the picture colours.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "greetings/greetings.h"
#include "host/run/key_script.h"

namespace retrace::test {

constexpr uint8_t BIOS_MODE_13H = 0x13;
constexpr size_t PICTURE_ENTRIES = 16;
// The 28 MHz dot clock over 112 character clocks of 8 dots and vertical total + 2 lines.
constexpr double DOT_CLOCK = 28'322'000;
constexpr double HZ_570 = DOT_CLOCK / (112 * 8 * (0x250 + 2));
constexpr double HZ_480 = DOT_CLOCK / (112 * 8 * (0x20D + 2));

// The state after one pass of the frame loop. The DAC values are those the pass uploaded,
// that is what the pass before computed.
struct Pass {
    uint64_t frame;  // vertical retraces since power-on
    Tick when;
    PaletteState palette_state;
    CyclePhase cycle_phase;
    bool cycle_waiting;
    uint8_t cycle_mask;
    uint8_t working_max;                                   // largest byte of working_palette
    std::array<uint8_t, PICTURE_ENTRIES * 3> picture_dac;  // DAC entries 0, 16, ..., 240
    std::array<uint8_t, 8 * 3> text_dac;                   // DAC entries 5-12
    uint8_t sway_active;
    uint8_t sway_index;
    uint8_t sway_row;
    uint16_t start_address;
    uint16_t order_position;  // as the player holds it at the end of the pass
    uint8_t exit_flag;
    double frames_per_second;  // of the display mode
    // The column as the pass drew it sits at its lines below the start line on display: the
    // buffer the pass found, each row on two lines, and the two cleared lines above and below.
    bool column_at_its_lines;
};

struct Upload {
    Tick start, end;
    PaletteState state_at_start, state_at_end;
};

class RecordingGreetings : public Greetings {
  public:
    RecordingGreetings(Machine& machine, const GreetingsData& data)
        : Greetings(machine, data), machine_(machine) {}

    void upload_picture_colours() override {
        const Tick start = machine_.now();
        const PaletteState before = palette_state;
        Greetings::upload_picture_colours();
        uploads.push_back({start, machine_.now(), before, palette_state});
    }

    void run_frame() override {
        const auto column_drawn = column_buffer;
        Greetings::run_frame();
        Pass pass{machine_.frames(),
                  machine_.now(),
                  palette_state,
                  cycle_phase,
                  cycle_waiting,
                  cycle_mask,
                  *std::max_element(working_palette.begin(), working_palette.end()),
                  {},
                  {},
                  sway_active,
                  sway_index,
                  display_settings.sway_row,
                  machine_.vga().start_address(),
                  player.state.order_position,
                  exit_flag,
                  machine_.vga().frames_per_second(),
                  column_sits_at_its_lines(column_drawn)};
        const auto& dac = machine_.vga().dac();
        for (size_t k = 0; k < PICTURE_ENTRIES; ++k) {
            std::copy_n(dac.begin() + static_cast<ptrdiff_t>(k * 48), 3,
                        pass.picture_dac.begin() + static_cast<ptrdiff_t>(k * 3));
        }
        std::copy_n(dac.begin() + 15, pass.text_dac.size(), pass.text_dac.begin());
        passes.push_back(pass);
    }

    std::vector<Pass> passes;
    std::vector<Upload> uploads;

  private:
    bool column_sits_at_its_lines(const std::array<uint8_t, STRIPS * STRIP_ROWS>& column) const {
        const Vga& vga = machine_.vga();
        const int start_line = vga.start_address() / LINE_BYTES;
        const auto byte_at = [&](int plane, int line, int byte) {
            return vga.plane_byte(
                plane, static_cast<uint16_t>((start_line + line) * LINE_BYTES + 88 + byte));
        };
        for (int plane = 0; plane < 4; ++plane) {
            for (int byte : {0, 1}) {
                for (int line : {166, 167, 568, 569}) {
                    if (byte_at(plane, line, byte) != 0) return false;
                }
                const size_t strip = static_cast<size_t>(byte * 4 + plane);
                for (size_t row = 0; row < STRIP_ROWS; ++row) {
                    const int line = 168 + 2 * static_cast<int>(row);
                    const uint8_t text = column[strip * STRIP_ROWS + row];
                    if (byte_at(plane, line, byte) != text ||
                        byte_at(plane, line + 1, byte) != text)
                        return false;
                }
            }
        }
        return true;
    }

    Machine& machine_;
};

// Watches the machine at every vertical retrace.
class RetraceWatch : public MachineObserver {
  public:
    explicit RetraceWatch(Machine& machine) : machine_(machine) {}

    void on_vertical_retrace(Tick) override {
        dac_max.push_back(
            *std::max_element(machine_.vga().dac().begin(), machine_.vga().dac().end()));
        if (machine_.vector(9) != machine_.bios().keyboard_handler())
            keyboard_vector_replaced = true;
    }

    std::vector<uint8_t> dac_max;  // largest DAC component at each retrace
    bool keyboard_vector_replaced = false;

  private:
    Machine& machine_;
};

class GreetingsRun : public testing::Test {
  protected:
    GreetingsRun() { machine.set_observer(&watch); }

    // A `--keys` script, e.g. "0.5:1,3:space".
    void type(std::string_view script) {
        type_scan_codes(machine.keyboard(), scan_codes_for(parse_key_script(script)));
    }
    // Runs the program to its end through DOS terminate, within `limit` virtual seconds.
    void run(double limit = 120) {
        machine.set_deadline(seconds_to_ticks(limit));
        EXPECT_THROW(greetings.run(), ProgramTerminated);
    }
    // Runs the program until virtual time `seconds`.
    void run_until(double seconds) {
        machine.set_deadline(seconds_to_ticks(seconds));
        EXPECT_THROW(greetings.run(), RunStopped);
    }
    const std::vector<Pass>& passes() const { return greetings.passes; }

    // Where the machine is left after a complete run: the VGA's registers are those of mode
    // 0x13 again, not only the number of the last mode set.
    void expect_machine_put_back() {
        EXPECT_EQ(machine.vga().bios_mode_in_registers(), BIOS_MODE_13H);
        EXPECT_EQ(machine.pit().divisor(), 0);
        EXPECT_EQ(machine.vector(8), machine.bios().timer_handler());
        EXPECT_EQ(machine.vector(9), machine.bios().keyboard_handler());
    }

    Machine machine;
    RecordingGreetings greetings{machine, embedded_greetings_data()};
    RetraceWatch watch{machine};
};

}  // namespace retrace::test
