/*
 * Moves a settable clock to pin down that a delay becomes a wall time at the moment of scheduling,
 * and that the action runs once when the clock reaches or passes that time. The timer is made from
 * the event loop, not inside the call, which is why the tests turn the loop with settle. The
 * lifetime tests let scheduler, clock and handles go in different orders, and the last test uses
 * the shared instance in real time.
 */
#include "Tivani/WallTimeScheduler.h"

#include "platform/rx/ImmediateScheduler.h"
#include "tests/fakes/FakeWallClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;
using orvo::app::WallTimeScheduler;
using orvo::platform::Date;
using orvo::test::FakeWallClock;

namespace {

const Date noon = Date::fromSecondsSince1970(1'797'422'400); // 2026-12-16 12:00 UTC

// The second turn leaves room for work that the first one queues.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

struct WallTimeSchedulerOnFakeClock : ::testing::Test {
    FakeWallClock clock{noon};
    WallTimeScheduler scheduler{clock, std::make_shared<orvo::platform::rx::ImmediateScheduler>()};
};

TEST_F(WallTimeSchedulerOnFakeClock, ADeadlinePassedDuringSleepFiresOnWaking) {
    int runs = 0;
    auto pending = scheduler.scheduleRelative(10min, [&] { ++runs; });
    settle();
    // 12:05 is short of the 12:10 deadline. Twenty more minutes reach 12:25, well past it, and
    // still give a single run.
    clock.advance(5 * 60);
    EXPECT_EQ(runs, 0);
    clock.advance(20 * 60); // asleep past the deadline: due at once on waking
    EXPECT_EQ(runs, 1);
    clock.advance(60 * 60);
    EXPECT_EQ(runs, 1);
}

TEST_F(WallTimeSchedulerOnFakeClock, TheDeadlineIsAWallTimeFixedWhenScheduled) {
    std::vector<int> order;
    auto later = scheduler.scheduleRelative(20min, [&] { order.push_back(2); });
    clock.advance(60);
    auto sooner = scheduler.scheduleRelative(10min, [&] { order.push_back(1); });
    // The first settle comes after the clock has moved to 12:01, yet later stays due at 12:20 and
    // sooner is due at 12:11. Were the deadline worked out when the timer is made, later would be
    // due at 12:21 and the jump to 12:20 would not fire it.
    settle();
    clock.advance(10 * 60);
    EXPECT_EQ(order, (std::vector{1}));
    clock.set(noon.addingSeconds(20 * 60));
    EXPECT_EQ(order, (std::vector{1, 2}));
}

TEST_F(WallTimeSchedulerOnFakeClock, DisposingBeforeTheDeadlineMeansTheActionNeverRuns) {
    int runs = 0;
    auto pending = scheduler.scheduleRelative(10min, [&] { ++runs; });
    settle();
    pending.dispose();
    settle();
    EXPECT_EQ(clock.pendingTimers(), 0u);
    clock.advance(3600);
    EXPECT_EQ(runs, 0);
}

TEST_F(WallTimeSchedulerOnFakeClock, DisposingBeforeTheTimerIsEvenMadeAlsoCancels) {
    int runs = 0;
    scheduler.scheduleRelative(1s, [&] { ++runs; }).dispose();
    settle();
    clock.advance(10);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(WallTimeSchedulerOnFakeClock, DisposingFromAnotherThreadStopsTheAction) {
    int runs = 0;
    auto pending = scheduler.scheduleRelative(10min, [&] { ++runs; });
    settle();
    // Joining first makes sure the disposal is complete before the loop turns and the clock moves.
    std::thread([&] { pending.dispose(); }).join();
    settle();
    clock.advance(3600);
    EXPECT_EQ(runs, 0);
}

TEST_F(WallTimeSchedulerOnFakeClock, AClockSetBackKeepsTheDeadlineAtItsWallTime) {
    int runs = 0;
    auto pending = scheduler.scheduleRelative(10min, [&] { ++runs; });
    settle();
    clock.set(noon.addingSeconds(-3600)); // the clock is set back an hour
    // The clock now reads 11:30. Half an hour has gone by since the change, but the deadline is
    // still 12:10 and not a count of elapsed minutes.
    clock.advance(30 * 60);
    EXPECT_EQ(runs, 0);
    clock.set(noon.addingSeconds(10 * 60));
    EXPECT_EQ(runs, 1);
}

TEST(WallTimeSchedulerLifetime, ASchedulerDestroyedFirstRunsNothingMoreAndLeavesNoTimer) {
    FakeWallClock clock{noon};
    int runs = 0;
    auto scheduler = std::make_unique<WallTimeScheduler>(
        clock, std::make_shared<orvo::platform::rx::ImmediateScheduler>());
    auto armed = scheduler->scheduleRelative(10min, [&] { ++runs; });
    settle();
    // No settle follows, so at the reset the first action has its timer and this one is still
    // queued. Both handles outlive the scheduler.
    auto notYetArmed = scheduler->scheduleRelative(10min, [&] { ++runs; });
    scheduler.reset();
    settle();
    EXPECT_EQ(clock.pendingTimers(), 0u);
    clock.advance(3600);
    EXPECT_EQ(runs, 0);
}

TEST(WallTimeSchedulerLifetime, TimersLetGoOfLateDoNotReachAClockThatHasGone) {
    auto clock = std::make_unique<FakeWallClock>(noon);
    auto scheduler = std::make_unique<WallTimeScheduler>(
        *clock, std::make_shared<orvo::platform::rx::ImmediateScheduler>());
    int runs = 0;
    auto pending = scheduler->scheduleRelative(1min, [&] { ++runs; });
    settle();
    clock->advance(60); // fired: the spent timer is let go of after this turn of the loop
    EXPECT_EQ(runs, 1);
    // The order matters: scheduler and clock are gone before the loop turns again, so releasing
    // the spent timer must not touch the clock.
    scheduler.reset();
    clock.reset();
    settle();
}

TEST(WallTimeScheduler, PastDueTimesRunFromTheEventLoopNeverInsideTheCall) {
    auto scheduler = WallTimeScheduler::instance();
    bool ran = false;
    auto pending = scheduler->scheduleRelative(-5s, [&] { ran = true; });
    EXPECT_FALSE(ran);
    QElapsedTimer elapsed;
    elapsed.start();
    // Time is real here, so the wait is bounded at 10 seconds and wakes at least every 50 ms to
    // look at the limit.
    while (!ran && elapsed.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(ran);

    bool immediate = false;
    auto now = scheduler->scheduleRelative(0s, [&] { immediate = true; });
    EXPECT_FALSE(immediate);
}

} // namespace
