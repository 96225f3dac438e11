/*
 * Checks a one-shot timer whose deadline is a wall-clock time: start() sets the deadline and
 * callback, and the callback runs from the event loop or from clockWasSet(). Tests on the real
 * clock use deadlines that are past or milliseconds away and turn the loop with
 * processEventsUntil(). Others inject a clock and call clockWasSet() by hand, so they need no loop
 * and no waiting.
 */
#include "platform/timers/TimerFdWallClockTimer.h"
#include "tests/support/AsyncTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

using namespace orvo::platform;

using orvo::test::processEventsUntil;

namespace {

TEST(TimerFdWallClockTimer, APastDeadlineFiresFromTheEventLoopNotInsideStart) {
    TimerFdWallClockTimer timer;
    bool fired = false;
    timer.start(Date::now().addingSeconds(-60), [&] { fired = true; });
    EXPECT_FALSE(fired);
    EXPECT_TRUE(processEventsUntil([&] { return fired; }));
}

TEST(TimerFdWallClockTimer, FiresOnceInDeadlineOrder) {
    // The timer with the later deadline is started first, so the order 1, 2 can come from the
    // deadlines (20 ms and 80 ms) and not from the order of the start() calls.
    TimerFdWallClockTimer later;
    TimerFdWallClockTimer sooner;
    std::vector<int> order;
    later.start(Date::now().addingSeconds(0.08), [&] { order.push_back(2); });
    sooner.start(Date::now().addingSeconds(0.02), [&] { order.push_back(1); });
    EXPECT_TRUE(processEventsUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector{1, 2}));
}

TEST(TimerFdWallClockTimer, ACancelledTimerNeverFires) {
    TimerFdWallClockTimer cancelled;
    // Silence cannot be waited for. The witness is due 40 ms after the cancelled timer, so once it
    // has fired, the cancelled deadline has passed too.
    TimerFdWallClockTimer witness;
    bool cancelledFired = false;
    bool witnessFired = false;
    cancelled.start(Date::now().addingSeconds(0.01), [&] { cancelledFired = true; });
    cancelled.cancel();
    witness.start(Date::now().addingSeconds(0.05), [&] { witnessFired = true; });
    EXPECT_TRUE(processEventsUntil([&] { return witnessFired; }));
    EXPECT_FALSE(cancelledFired);
}

TEST(TimerFdWallClockTimer, RestartingReplacesTheDeadline) {
    TimerFdWallClockTimer timer;
    int firstCalls = 0;
    int secondCalls = 0;
    timer.start(Date::now().addingSeconds(3600), [&] { ++firstCalls; });
    timer.start(Date::now().addingSeconds(-1), [&] { ++secondCalls; });
    EXPECT_TRUE(processEventsUntil([&] { return secondCalls == 1; }));
    EXPECT_EQ(firstCalls, 0);
}

TEST(TimerFdWallClockTimer, ADeadlineBefore1970IsPastAndFires) {
    TimerFdWallClockTimer timer;
    bool fired = false;
    // Negative and fractional at once: the kernel's timerfd refuses a negative expiry, yet this
    // must behave like any other past deadline.
    timer.start(Date::fromSecondsSince1970(-100.5), [&] { fired = true; });
    EXPECT_FALSE(fired);
    EXPECT_TRUE(processEventsUntil([&] { return fired; }));
}

TEST(TimerFdWallClockTimer, WhenTheClockIsSetTheDeadlineKeepsItsWallTime) {
    Date clock = Date::now();
    TimerFdWallClockTimer timer([&] { return clock; });
    int fired = 0;
    timer.start(clock.addingSeconds(3600), [&] { ++fired; });
    clock = clock.addingSeconds(-7200); // set back two hours: still waiting
    timer.clockWasSet();
    EXPECT_EQ(fired, 0);
    // From two hours before the start, three hours forward lands one hour after it, which is
    // exactly the deadline: reaching it is enough to be due. The callback runs inside
    // clockWasSet().
    clock = clock.addingSeconds(3 * 3600); // set past the deadline: due at once
    timer.clockWasSet();
    EXPECT_EQ(fired, 1);
    // The clock still stands at the deadline, so the timer must have forgotten it after firing.
    timer.clockWasSet();
    EXPECT_EQ(fired, 1);
}

TEST(TimerFdWallClockTimer, ATimerReArmedAfterAClockChangeFiresAtItsDeadline) {
    TimerFdWallClockTimer timer;
    bool fired = false;
    timer.start(Date::now().addingSeconds(0.05), [&] { fired = true; });
    timer.clockWasSet();
    EXPECT_FALSE(fired);
    EXPECT_TRUE(processEventsUntil([&] { return fired; }));
}

TEST(TimerFdWallClockTimer, ACancelledTimerIgnoresClockChanges) {
    Date clock = Date::now();
    TimerFdWallClockTimer timer([&] { return clock; });
    bool fired = false;
    timer.start(clock.addingSeconds(60), [&] { fired = true; });
    timer.cancel();
    // Goes 60 seconds beyond the deadline, so a deadline that survived cancel() would fire here.
    clock = clock.addingSeconds(120);
    timer.clockWasSet();
    EXPECT_FALSE(fired);
}

} // namespace
