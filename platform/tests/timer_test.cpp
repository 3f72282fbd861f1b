#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/pc_ops.h"

namespace retrace {
namespace {

struct TimerCase {
    uint16_t divisor;
    uint64_t interrupts_per_ten_seconds;
};

class TimerRate : public ::testing::TestWithParam<TimerCase> {};

// Counts IRQ0 through a hooked vector 8 over ten virtual seconds.
TEST_P(TimerRate, DivisorSetsTheInterruptRate) {
    Machine machine;
    uint64_t count = 0;
    struct Counter {
        Machine* machine;
        uint64_t* count;
        void isr() {
            ++*count;
            send_eoi(*machine);
        }
    } counter{&machine, &count};
    InterruptHandler saved;
    machine.cli();
    hook_vector(machine, TIMER_VECTOR, InterruptHandler::of<&Counter::isr>(&counter), saved);
    program_timer(machine, GetParam().divisor);
    machine.sti();
    const Tick start = machine.now();
    machine.advance_to(start + 10 * MASTER_HZ);
    EXPECT_EQ(count, GetParam().interrupts_per_ten_seconds);
    EXPECT_EQ(machine.pit().divisor(), GetParam().divisor);
}

// 14,318,180 ticks a second / (12 ticks a count * divisor).
INSTANTIATE_TEST_SUITE_P(Divisors, TimerRate,
                         ::testing::Values(TimerCase{149, 80'079},  // 1,193,181.67 / 149
                                           TimerCase{0, 182},       // BIOS rate, 18.2 Hz
                                           TimerCase{1193, 10'001}));

TEST(Timer, BiosCountsTimeOfDayUntilTheVectorIsReplaced) {
    Machine machine;
    machine.advance_to(MASTER_HZ);  // one second at 18.2 Hz
    EXPECT_EQ(machine.bios().time_of_day_ticks(), 18u);
    InterruptHandler saved;
    hook_vector(machine, TIMER_VECTOR, {}, saved);
    machine.advance_to(2 * MASTER_HZ);
    EXPECT_EQ(machine.bios().time_of_day_ticks(), 18u);
}

// Reading the count (control word 0x00 latches channel 0) must not stop the music's timer,
// and the divisor bytes written afterwards still go low byte first, then high byte.
TEST(Timer, CounterLatchKeepsModeAndDivisor) {
    Machine machine;
    program_timer(machine, 149);
    const Tick next_edge = machine.scheduler().due(EventSource::TIMER);
    machine.out8(0x43, 0x00);
    EXPECT_EQ(machine.pit().divisor(), 149);
    EXPECT_EQ(machine.scheduler().due(EventSource::TIMER), next_edge);
    machine.out8(0x40, 0x34);
    machine.out8(0x40, 0x12);
    EXPECT_EQ(machine.pit().divisor(), 0x1234);
}

// The scheduler names the earliest due time, a tie going to the source listed first, as the
// sources move one at a time.
TEST(Scheduler, NamesTheEarliestEventWithTiesToTheSourceListedFirst) {
    struct Step {
        EventSource moved;
        Tick when;
        EventSource next;
        Tick next_due;
    };
    using enum EventSource;
    const Step steps[] = {
        {TIMER, 100, TIMER, 100},
        {KEYBOARD, 100, TIMER, 100},
        {VERTICAL_RETRACE, 50, VERTICAL_RETRACE, 50},
        {KEYBOARD, 50, KEYBOARD, 50},
        {KEYBOARD, NEVER, VERTICAL_RETRACE, 50},
        {TIMER, 50, TIMER, 50},
        {TIMER, 70, VERTICAL_RETRACE, 50},
        {VERTICAL_RETRACE, 90, TIMER, 70},
        {DEADLINE, 60, DEADLINE, 60},
        {TIMER, NEVER, DEADLINE, 60},
        {DEADLINE, NEVER, VERTICAL_RETRACE, 90},
    };
    Scheduler scheduler;
    EXPECT_EQ(scheduler.next_due(), NEVER);
    for (const Step& step : steps) {
        scheduler.set_due(step.moved, step.when);
        EXPECT_EQ(scheduler.next_source(), step.next)
            << static_cast<int>(step.moved) << " " << step.when;
        EXPECT_EQ(scheduler.next_due(), step.next_due)
            << static_cast<int>(step.moved) << " " << step.when;
    }
}

}  // namespace
}  // namespace retrace
