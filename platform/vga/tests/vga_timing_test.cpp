#include <gtest/gtest.h>

#include <functional>

#include "platform/machine.h"
#include "platform/vga/tests/vga_test_support.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

using namespace vga_testing;

constexpr uint64_t MODE_13_DOTS_PER_LINE = 800, MODE_13_DOT_HZ = 25'175'000;

TEST(VgaTiming, FrameRatesFollowTheClockAndTheTotals) {
    struct Case {
        const char* what;
        std::function<void(Vga&)> set_up;
        double frames_per_second;
    };
    const Case cases[] = {
        {"mode 0x13", [](Vga& vga) { vga.set_mode(0x13); }, 70.0863},
        {"mode 0x03", [](Vga& vga) { vga.set_mode(0x03); }, 70.0866},
        {"480-line table", [](Vga& vga) { set_tweaked_mode(vga, TABLE_480); }, 59.9798},
        {"570-line table", [](Vga& vga) { set_tweaked_mode(vga, TABLE_570); }, 53.2144},
    };
    for (const Case& c : cases) {
        Scheduler scheduler;
        Vga vga(scheduler);
        c.set_up(vga);
        EXPECT_NEAR(vga.frames_per_second(), c.frames_per_second, 0.00005) << c.what;
        // Successive retraces lie one frame apart, to the tick.
        const Tick first = vga.next_vertical_retrace(0);
        const Tick second = vga.next_vertical_retrace(first + 1);
        const Tick third = vga.next_vertical_retrace(second + 1);
        EXPECT_NEAR(static_cast<double>(third - first) / 2,
                    static_cast<double>(MASTER_HZ) / vga.frames_per_second(), 1.0)
            << c.what;
    }
}

TEST(VgaTiming, InputStatusFollowsTheBeamThroughAMode13Frame) {
    struct Case {
        uint64_t line, dot;  // dots clear of the edges of the displayed area
        uint8_t status;
    };
    const Case cases[] = {
        {0, 0, 0x00},      // top left of the picture
        {0, 320, 0x00},    // inside the line
        {0, 700, 0x01},    // horizontal blanking
        {200, 10, 0x00},   // a later row
        {399, 600, 0x00},  // the last displayed line
        {400, 10, 0x01},   // bottom border
        {411, 10, 0x01},   // just before the retrace
        {412, 0, 0x09},    // retrace starts
        {413, 700, 0x09},  // its second line
        {414, 0, 0x01},    // retrace over, still below the picture
        {448, 700, 0x01},  // the last line of the frame
        {449, 10, 0x00},   // the next frame
    };
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x13);
    for (const Case& c : cases) {
        const Tick t = tick_of_dot(c.line * MODE_13_DOTS_PER_LINE + c.dot, MODE_13_DOT_HZ);
        EXPECT_EQ(vga.input_status_1(t), c.status) << "line " << c.line << ", dot " << c.dot;
        EXPECT_EQ(vga.in_vertical_retrace(t), (c.status & 0x08) != 0) << "line " << c.line;
    }
    EXPECT_EQ(vga.read_port(0x3DA), vga.input_status_1(0));
}

TEST(VgaTiming, NextRetraceIsTheTickTheBeamEntersTheRetraceLine) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x13);
    const Tick retrace = vga.next_vertical_retrace(0);
    EXPECT_EQ(retrace, tick_of_dot(412 * MODE_13_DOTS_PER_LINE, MODE_13_DOT_HZ));
    EXPECT_TRUE(vga.in_vertical_retrace(retrace));
    EXPECT_FALSE(vga.in_vertical_retrace(retrace - 1));
    EXPECT_EQ(vga.next_vertical_retrace(retrace), retrace);
    // From inside the retrace, the next one is a frame later.
    const Tick next = tick_of_dot((412 + 449) * MODE_13_DOTS_PER_LINE, MODE_13_DOT_HZ);
    EXPECT_EQ(vga.next_vertical_retrace(retrace + 1), next);
    EXPECT_EQ(vga.next_vertical_retrace(retrace + 500), next);

    // The retrace lasts two lines of every frame.
    uint64_t ticks_in_retrace = 0;
    for (Tick t = 0; t < tick_of_dot(449 * MODE_13_DOTS_PER_LINE, MODE_13_DOT_HZ); ++t) {
        ticks_in_retrace += vga.in_vertical_retrace(t);
    }
    EXPECT_NEAR(static_cast<double>(ticks_in_retrace),
                2.0 * MODE_13_DOTS_PER_LINE * MASTER_HZ / MODE_13_DOT_HZ, 1.0);
}

TEST(VgaTiming, NoRetraceWhenTheCounterNeverReachesItsStart) {
    Scheduler scheduler;
    Vga vga(scheduler);
    vga.set_mode(0x13);
    write_indexed(vga, CRTC, 0x11, 0x0E);  // unprotect, same retrace end
    write_indexed(vga, CRTC, 0x10, 0xFF);  // line 0x1FF, beyond the 449-line frame
    EXPECT_EQ(vga.next_vertical_retrace(0), NEVER);
    EXPECT_EQ(scheduler.due(EventSource::VERTICAL_RETRACE), NEVER);
}

TEST(VgaTiming, TimingWritesRestartTheFrameAtTheCurrentTick) {
    struct Case {
        const char* what;
        std::function<void(Machine&)> write;
        bool restarts;
        uint64_t retrace_dot, dot_hz;
    };
    const Case cases[] = {
        {"dot clock", [](Machine& m) { write_misc_output(m, 0x67); }, true, 412 * 800, 28'322'000},
        {"same misc output again", [](Machine& m) { write_misc_output(m, 0x63); }, false, 0, 0},
        {"9-dot characters", [](Machine& m) { write_sequencer(m, 1, 0x00); }, true, 412 * 900,
         25'175'000},
        {"vertical total",
         [](Machine& m) {
             unlock_crtc(m);
             write_crtc(m, 0x06, 0xC0);
         },
         true, 412 * 800, 25'175'000},
        {"start address", [](Machine& m) { set_start_address(m, 320); }, false, 0, 0},
        {"protected register", [](Machine& m) { write_crtc(m, 0x00, 0x20); }, false, 0, 0},
    };
    for (const Case& c : cases) {
        Machine machine;
        set_video_mode(machine, 0x13);
        machine.advance(100'000);
        const Tick due_before = machine.scheduler().due(EventSource::VERTICAL_RETRACE);
        const Tick written_at = machine.now();
        c.write(machine);
        const Tick due = machine.scheduler().due(EventSource::VERTICAL_RETRACE);
        if (!c.restarts) {
            EXPECT_EQ(due, due_before) << c.what;
            continue;
        }
        EXPECT_GE(due, written_at + tick_of_dot(c.retrace_dot, c.dot_hz)) << c.what;
        EXPECT_LE(due, machine.now() + tick_of_dot(c.retrace_dot, c.dot_hz)) << c.what;
        EXPECT_EQ(due, machine.vga().next_vertical_retrace(machine.now())) << c.what;
    }
}

}  // namespace
}  // namespace retrace
