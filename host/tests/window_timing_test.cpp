// The pure parts of the window's timing: pacing virtual time and the audio queue's depth.
#include <gtest/gtest.h>

#include "host/window/queue_depth_control.h"
#include "host/window/wall_clock_pacer.h"

namespace retrace {
namespace {

using std::chrono::milliseconds;
using Clock = WallClockPacer::Clock;

TEST(WallClockPacer, WaitsUntilVirtualTimeIsDueOnTheWallClock) {
    WallClockPacer pacer;
    const Clock::time_point start{};
    EXPECT_EQ(pacer.wait_before(MASTER_HZ, start), Clock::duration::zero());  // sets the origin
    // Half a virtual second later, only 100 ms of wall time have passed.
    const auto wait = pacer.wait_before(MASTER_HZ * 3 / 2, start + milliseconds(100));
    EXPECT_NEAR(std::chrono::duration<double>(wait).count(), 0.4, 1e-6);
    // Running slightly late: no wait, and no change of origin.
    EXPECT_EQ(pacer.wait_before(2 * MASTER_HZ, start + milliseconds(1100)),
              Clock::duration::zero());
    const auto on_time = pacer.wait_before(3 * MASTER_HZ, start + milliseconds(1500));
    EXPECT_NEAR(std::chrono::duration<double>(on_time).count(), 0.5, 1e-6);
}

TEST(WallClockPacer, LetsLostTimeGoAfterAStall) {
    WallClockPacer pacer;
    const Clock::time_point start{};
    pacer.wait_before(0, start);
    // The host stalled for two seconds: no rush to catch up, pace from here on.
    EXPECT_EQ(pacer.wait_before(MASTER_HZ / 10, start + milliseconds(2000)),
              Clock::duration::zero());
    const auto wait = pacer.wait_before(MASTER_HZ / 10 + MASTER_HZ / 5, start + milliseconds(2000));
    EXPECT_NEAR(std::chrono::duration<double>(wait).count(), 0.2, 1e-6);
}

TEST(QueueDepthControl, TrimsTheRateTowardsTheTargetWithinBounds) {
    struct Case {
        size_t queued;
        double low, high;
    };
    const Case cases[] = {
        {4000, 1.0, 1.0},                                   // on target
        {5000, 1.0 - QueueDepthControl::MAX_TRIM, 0.9999},  // deep: fewer samples
        {3000, 1.0001, 1.0 + QueueDepthControl::MAX_TRIM},  // shallow: more samples
        {400'000, 1.0 - QueueDepthControl::MAX_TRIM, 1.0 - QueueDepthControl::MAX_TRIM},
        {0, 1.0 + QueueDepthControl::MAX_TRIM, 1.0 + QueueDepthControl::MAX_TRIM},
    };
    for (const Case& c : cases) {
        QueueDepthControl control(4000);
        const double factor = control.update(c.queued);
        EXPECT_GE(factor, c.low) << c.queued;
        EXPECT_LE(factor, c.high) << c.queued;
    }
}

TEST(QueueDepthControl, SmoothsTheBlockwiseConsumptionOfTheDevice) {
    // The device takes 1024 samples at a time: the measured depth saws around the target, and
    // the trim must stay near zero instead of following each jump.
    QueueDepthControl control(4000);
    double largest = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        const size_t queued = 4000 + (frame % 2 ? 512 : -512);
        largest = std::max(largest, std::abs(control.update(queued) - 1.0));
    }
    EXPECT_LT(largest, QueueDepthControl::MAX_TRIM / 2);
}

}  // namespace
}  // namespace retrace
