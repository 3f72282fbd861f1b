// The fast-forwarding waits (retrace, DSP write buffer) against the literal polling loops they
// stand for: the same return tick and the same frame, whether or not interrupts fire while
// they wait, on a machine whose VGA answers as fast as its other ports and on one whose VGA is
// faster.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/machine.h"
#include "platform/machine_profiles.h"
#include "platform/pc_ops.h"
#include "platform/vga_ops.h"

namespace retrace {
namespace {

// What interrupts do while the foreground waits: a timer at `divisor` whose handler burns
// `burn` ticks before its EOI (divisor 0: no timer handler hooked).
struct Interrupts {
    const char* name;
    uint16_t divisor;
    Tick burn;
};

constexpr Interrupts INTERRUPT_CASES[] = {
    {"none", 0, 0},
    {"fast timer", 4, 5},                     // an interrupt every 48 ticks
    {"mixer rate, slow handler", 149, 1500},  // the handler spans the retrace start
};

struct Burner {
    Machine* machine;
    Tick burn;
    void isr() {
        machine->advance(burn);
        send_eoi(*machine);
    }
};

struct Outcome {
    Tick returned;
    uint64_t frames;
    bool operator==(const Outcome&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
        return out << "tick " << outcome.returned << ", frame " << outcome.frames;
    }
};

const MachineProfile MACHINES[] = {*find_machine_profile("486dx33"),
                                   *find_machine_profile("pentium90")};

// Mode 0x13 and the timer programmed so that `before_wait`, then the wait, begin at `start`.
Outcome run_wait(const MachineProfile& profile, const Interrupts& interrupts, Tick start,
                 const std::function<void(Machine&)>& before_wait,
                 const std::function<void(Machine&)>& wait) {
    Machine machine(MachineConfig{.profile = profile});
    set_video_mode(machine, 0x13);
    Burner burner{&machine, interrupts.burn};
    const Tick set_up = interrupts.divisor ? 3 * machine.profile().port_byte_access : 0;
    machine.advance_to(start - set_up);
    if (interrupts.divisor) {
        InterruptHandler saved;
        hook_vector(machine, TIMER_VECTOR, InterruptHandler::of<&Burner::isr>(&burner), saved);
        program_timer(machine, interrupts.divisor);
    }
    before_wait(machine);
    wait(machine);
    return {machine.now(), machine.frames()};
}

void literal_wait_vretrace(Machine& machine) {
    while (!(machine.in8(0x3DA) & 0x08)) {
    }
    while (!(machine.in8(0x3DA) & 0x01)) {
    }
}

void literal_dsp_wait(Machine& machine) {
    while (machine.in8(0x22C) & 0x80) {
    }
}

// A retrace start comfortably after the mode set, the same in every run.
Tick retrace_start() {
    Machine machine;
    set_video_mode(machine, 0x13);
    return machine.vga().next_vertical_retrace(machine.now() + 4000);
}

TEST(PollingWait, WaitVretraceEndsWhereReadingPortByPortWouldAroundTheRetraceStart) {
    const Tick retrace = retrace_start();
    const auto nothing = [](Machine&) {};
    for (const MachineProfile& profile : MACHINES) {
        for (const Interrupts& interrupts : INTERRUPT_CASES) {
            // From just inside the retrace back to beyond one slow handler before it.
            for (Tick before = 0; before < 2100; before += before < 60 ? 1 : 7) {
                for (const Tick start : {retrace - before, retrace + 1 + before % 20}) {
                    const Outcome fast =
                        run_wait(profile, interrupts, start, nothing, wait_vretrace);
                    const Outcome literal =
                        run_wait(profile, interrupts, start, nothing, literal_wait_vretrace);
                    ASSERT_EQ(fast, literal) << interrupts.name << ", wait from " << start << " at "
                                             << profile.cpu_hz << " Hz";
                }
            }
        }
    }
}

TEST(PollingWait, DspWriteBufferWaitEndsWhereReadingPortByPortWould) {
    const auto write_command = [](Machine& machine) { dsp_write(machine, 0x10); };
    for (const MachineProfile& profile : MACHINES) {
        for (const Interrupts& interrupts : INTERRUPT_CASES) {
            for (Tick start = 200'000; start < 200'200; ++start) {
                const Outcome fast =
                    run_wait(profile, interrupts, start, write_command, dsp_wait_write_buffer);
                const Outcome literal =
                    run_wait(profile, interrupts, start, write_command, literal_dsp_wait);
                ASSERT_EQ(fast, literal) << interrupts.name << ", wait from " << start << " at "
                                         << profile.cpu_hz << " Hz";
            }
        }
    }
}

}  // namespace
}  // namespace retrace
