#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"
#include "platform/pc_ops.h"

namespace retrace {
namespace {

constexpr uint16_t DIVISOR = 149;
constexpr Tick PERIOD = DIVISOR * TICKS_PER_PIT_COUNT;

// A timer handler whose first run takes two and a half timer periods.
struct SlowHandler {
    Machine* machine;
    std::vector<Tick> entries;
    void isr() {
        entries.push_back(machine->now());
        if (entries.size() == 1) machine->advance(PERIOD * 5 / 2);
        send_eoi(*machine);
    }
};

// Hooks `handler` on the timer with interrupts off and starts the timer at DIVISOR: returns
// when the timer was loaded (before the last port write's cost).
Tick hook_with_interrupts_off(Machine& machine, SlowHandler& handler) {
    InterruptHandler saved;
    machine.cli();
    hook_vector(machine, TIMER_VECTOR, InterruptHandler::of<&SlowHandler::isr>(&handler), saved);
    program_timer(machine, DIVISOR);
    return machine.now() - machine.profile().port_byte_access;
}

// The controller offers the highest-priority request that is unmasked and above every line in
// service: line 0 first, and a line in service holds back itself and all below it.
TEST(Interrupts, ControllerOffersTheHighestRequestAboveTheLinesInService) {
    struct Case {
        int requests[2];  // -1: none
        int in_service;   // -1: none
        uint8_t mask;
        int offered;
    };
    const Case cases[] = {
        {{1, 0}, -1, 0x00, 0},    {{1, 3}, -1, 0x00, 1},  {{1, 3}, -1, 0x02, 3},
        {{0, 1}, 1, 0x00, 0},     {{1, -1}, 1, 0x00, -1}, {{2, 5}, 1, 0x00, -1},
        {{-1, -1}, -1, 0x00, -1}, {{7, -1}, 6, 0x00, -1}, {{6, -1}, 7, 0x00, 6},
    };
    for (const Case& c : cases) {
        Pic pic;
        if (c.in_service >= 0) {
            pic.request(c.in_service);
            pic.acknowledge(c.in_service);
        }
        for (int line : c.requests) {
            if (line >= 0) pic.request(line);
        }
        pic.write_port(0x21, c.mask);
        EXPECT_EQ(pic.next_request(), c.offered)
            << "first request " << c.requests[0] << ", in service " << c.in_service;
    }
}

TEST(Interrupts, RequestDuringHandlerIsServedAfterItAndAFurtherOneIsLost) {
    Machine machine;
    SlowHandler handler{&machine, {}};
    const Tick loaded = hook_with_interrupts_off(machine, handler);
    machine.sti();
    machine.advance_to(loaded + 4 * PERIOD + PERIOD / 2);

    const Tick entry_cost = machine.profile().interrupt_entry;
    const Tick first = loaded + PERIOD + entry_cost;
    ASSERT_EQ(handler.entries.size(), 3u);
    EXPECT_EQ(handler.entries[0], first);
    // The request of the second period waited; it is served as soon as the first handler has
    // returned (after its EOI), and the request of the third period was lost.
    const Tick first_returns = first + PERIOD * 5 / 2 + machine.profile().port_byte_access;
    EXPECT_EQ(handler.entries[1], first_returns + entry_cost);
    EXPECT_EQ(handler.entries[2], loaded + 4 * PERIOD + entry_cost);
    EXPECT_EQ(machine.pic().lost_requests(0), 1u);
}

TEST(Interrupts, NothingIsDispatchedWhileTheFlagIsClearAndPendingRunsOnSti) {
    Machine machine;
    SlowHandler handler{&machine, {}};
    handler.entries.push_back(0);  // keep every run short
    hook_with_interrupts_off(machine, handler);
    machine.advance(10 * PERIOD);
    EXPECT_EQ(handler.entries.size(), 1u);
    const Tick before_sti = machine.now();
    machine.sti();
    ASSERT_EQ(handler.entries.size(), 2u);
    EXPECT_EQ(handler.entries[1], before_sti + machine.profile().interrupt_entry);
}

// The timer's edge goes into service at once only when nothing stands in the way. A masked
// line waits for its mask to clear. An event due at the same tick comes first: the host's
// deadline there stops the run (also from an idle wait) with the edge's request pending and
// the CPU outside any handler.
TEST(Interrupts, TimerEdgeWaitsForItsMaskAndComesAfterTheEventsOfItsTick) {
    Machine machine;
    SlowHandler handler{&machine, {}};
    handler.entries.push_back(0);  // keep every run short
    const Tick loaded = hook_with_interrupts_off(machine, handler);
    machine.out8(0x21, 0x01);
    machine.sti();
    machine.advance_to(loaded + PERIOD + PERIOD / 2);
    EXPECT_EQ(handler.entries.size(), 1u);
    machine.out8(0x21, 0x00);
    const Tick unmasked = machine.now();
    machine.sti();

    machine.set_deadline(loaded + 4 * PERIOD);
    const size_t never = 0;
    EXPECT_THROW(machine.idle_until_nonzero(never), RunStopped);
    const Tick entry_cost = machine.profile().interrupt_entry;
    const std::vector<Tick> expected = {0, unmasked + entry_cost, loaded + 2 * PERIOD + entry_cost,
                                        loaded + 3 * PERIOD + entry_cost};
    EXPECT_EQ(handler.entries, expected);
    EXPECT_EQ(machine.now(), loaded + 4 * PERIOD);
    EXPECT_TRUE(machine.interrupt_flag());
    EXPECT_EQ(machine.pic().pending(), 0x01);
    EXPECT_EQ(machine.pic().in_service(), 0x00);
}

TEST(Interrupts, UnhookRestoresExactlyTheSavedHandler) {
    Machine machine;
    const InterruptHandler bios = machine.vector(TIMER_VECTOR);
    ASSERT_EQ(bios, machine.bios().timer_handler());
    SlowHandler first{&machine, {}}, second{&machine, {}};
    InterruptHandler saved_by_first, saved_by_second;
    hook_vector(machine, TIMER_VECTOR, InterruptHandler::of<&SlowHandler::isr>(&first),
                saved_by_first);
    hook_vector(machine, TIMER_VECTOR, InterruptHandler::of<&SlowHandler::isr>(&second),
                saved_by_second);
    EXPECT_EQ(saved_by_first, bios);
    EXPECT_EQ(saved_by_second, InterruptHandler::of<&SlowHandler::isr>(&first));
    unhook_vector(machine, TIMER_VECTOR, saved_by_second);
    unhook_vector(machine, TIMER_VECTOR, saved_by_first);
    EXPECT_EQ(machine.vector(TIMER_VECTOR), bios);
}

}  // namespace
}  // namespace retrace
