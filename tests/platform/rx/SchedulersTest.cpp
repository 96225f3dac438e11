/*
 * Checks when and where schedulers run their actions: TestScheduler on a virtual clock moved by
 * hand, CurrentThreadScheduler with a queue for nested work, ImmediateScheduler inside the call,
 * and SerialWorker in order on a thread pool. Disposing a handle before its action's turn has to
 * cancel the action, so handles are stored for as long as the work is wanted. The virtual clock
 * needs no real waiting, while the pool tests wait with a time limit.
 */
#include "platform/rx/CurrentThreadScheduler.h"
#include "platform/rx/ImmediateScheduler.h"
#include "platform/rx/SerialWorker.h"
#include "platform/rx/TestScheduler.h"
#include "platform/rx/ThreadPoolScheduler.h"
#include "tests/platform/rx/HeldPool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

namespace orvo::platform::rx {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

TEST(TestScheduler, RunsActionsInDueTimeOrderThenSchedulingOrder) {
    auto scheduler = std::make_shared<TestScheduler>();
    std::vector<std::string> log;
    // Makes an action that logs its name and the virtual time at which it runs. The clock counts
    // nanoseconds, so dividing by 1000000 gives milliseconds, as in "b1@20".
    auto note = [&](std::string name) {
        return [&log, scheduler, name] {
            log.push_back(name + "@" + std::to_string(scheduler->clock().count() / 1000000));
        };
    };
    // The action due last is scheduled first, so due time has to win over scheduling order. That
    // order only decides between b1 and b2, which are both due at 20.
    auto c = scheduler->scheduleRelative(30ms, note("c"));
    auto a = scheduler->scheduleRelative(10ms, note("a"));
    auto b1 = scheduler->scheduleRelative(20ms, note("b1"));
    auto b2 = scheduler->scheduleRelative(20ms, note("b2"));
    scheduler->advanceTo(20ms);
    EXPECT_THAT(log, ElementsAre("a@10", "b1@20", "b2@20"));
    EXPECT_EQ(scheduler->clock(), 20ms);
    // The clock goes from 20 to 35 and stops at the end of the span, not at 30 where the last
    // action ran.
    scheduler->advanceBy(15ms);
    EXPECT_THAT(log, ElementsAre("a@10", "b1@20", "b2@20", "c@30"));
    EXPECT_EQ(scheduler->clock(), 35ms);
}

TEST(TestScheduler, ActionsScheduledWhileRunningRunInTheSameAdvanceWhenDue) {
    auto scheduler = std::make_shared<TestScheduler>();
    std::vector<std::string> log;
    // Declared outside the action, because a handle local to it would be dropped on return and
    // cancel the nested work before its turn.
    Disposable nested;
    auto outer = scheduler->scheduleRelative(10ms, [&] {
        log.push_back("outer");
        // This is due at 10 ms, the moment being processed, so the running advance has to pick it
        // up as well.
        nested = scheduler->schedule([&] { log.push_back("now"); });
    });
    scheduler->advanceTo(10ms);
    EXPECT_THAT(log, ElementsAre("outer", "now"));
}

TEST(TestScheduler, DisposedActionsNeverRunAndAreForgotten) {
    auto scheduler = std::make_shared<TestScheduler>();
    bool ran = false;
    auto action = scheduler->scheduleRelative(10ms, [&] { ran = true; });
    EXPECT_EQ(scheduler->pendingCount(), 1U);
    action.dispose();
    // The entry leaves the queue at disposal and does not linger until its due time.
    EXPECT_EQ(scheduler->pendingCount(), 0U);
    scheduler->start();
    EXPECT_FALSE(ran);
}

TEST(TestScheduler, NowReadsTheOriginPlusTheVirtualClock) {
    const Date origin = Date::fromSecondsSince1970(1'700'000'000);
    auto scheduler = std::make_shared<TestScheduler>(origin);
    // One and a half seconds is used so that a clock cut to whole seconds would fail the
    // comparison.
    scheduler->advanceTo(1500ms);
    EXPECT_EQ(scheduler->now(), origin.addingSeconds(1.5));
}

TEST(TestScheduler, PeriodicActionsTickUntilDisposed) {
    auto scheduler = std::make_shared<TestScheduler>();
    std::vector<long> ticks;
    auto periodic = scheduler->schedulePeriodic(5ms, 10ms, [&] {
        ticks.push_back(static_cast<long>(scheduler->clock().count() / 1000000));
    });
    // The first tick comes at 5 and the next ones 10 apart, so 5, 15, 25 and 35 fit in. The tick
    // due at 45 is cancelled by the disposal, although the next advance passes it.
    scheduler->advanceTo(40ms);
    periodic.dispose();
    scheduler->advanceTo(100ms);
    EXPECT_THAT(ticks, ElementsAre(5, 15, 25, 35));
}

TEST(TestScheduler, APeriodicActionCanStopItselfFromInside) {
    auto scheduler = std::make_shared<TestScheduler>();
    int ticks = 0;
    // The action has to reach its own handle, which exists only once scheduling has returned, so
    // both share this slot.
    auto periodic = std::make_shared<Disposable>();
    *periodic = scheduler->schedulePeriodic(1ms, 1ms, [&ticks, periodic] {
        // Without the stop, ten ticks would fit into the advance. Disposing during the third must
        // also keep the next one from being queued, which the pending count confirms.
        if (++ticks == 3)
            periodic->dispose();
    });
    scheduler->advanceTo(10ms);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(scheduler->pendingCount(), 0U);
}

TEST(CurrentThreadScheduler, RunsAtOnceWhenIdleAndQueuesWhileRunning) {
    auto scheduler = CurrentThreadScheduler::instance();
    std::vector<std::string> log;
    EXPECT_TRUE(CurrentThreadScheduler::isScheduleRequired());
    Disposable inner1;
    Disposable inner2;
    // The scheduler is idle, so this runs at once. The first inner action waits for it to end and
    // the second waits for the first, and the queue is emptied before the outermost call returns.
    auto outer = scheduler->schedule([&] {
        log.push_back("outer begins");
        EXPECT_FALSE(CurrentThreadScheduler::isScheduleRequired());
        inner1 = scheduler->schedule([&] {
            log.push_back("inner 1");
            inner2 = scheduler->schedule([&] { log.push_back("inner 2"); });
        });
        log.push_back("outer ends");
    });
    log.push_back("returned");
    EXPECT_THAT(log, ElementsAre("outer begins", "outer ends", "inner 1", "inner 2", "returned"));
    EXPECT_TRUE(CurrentThreadScheduler::isScheduleRequired());
}

TEST(CurrentThreadScheduler, AQueuedActionDisposedBeforeItsTurnNeverRuns) {
    auto scheduler = CurrentThreadScheduler::instance();
    bool ran = false;
    auto outer = scheduler->schedule([&] {
        auto queued = scheduler->schedule([&] { ran = true; });
        // The outer action is still running, so the queued one cannot have started yet.
        queued.dispose();
    });
    EXPECT_FALSE(ran);
}

TEST(ImmediateScheduler, RunsInsideTheCall) {
    bool ran = false;
    auto action = ImmediateScheduler::instance()->schedule([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(SerialWorker, RunsItsActionsOnThePoolOneAtATimeInTheOrderTheyWereScheduled) {
    SerialWorker worker(std::make_shared<ThreadPoolScheduler>());
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<bool> inside{false};
    std::atomic<bool> overlapped{false};
    std::vector<Disposable> scheduled;
    for (int index = 0; index < 1000; ++index) {
        scheduled.push_back(worker.schedule([&, index] {
            // exchange() returns the earlier flag, so true means that another action was still
            // inside when this one began.
            if (inside.exchange(true))
                overlapped = true;
            {
                std::lock_guard lock(mutex);
                order.push_back(index);
            }
            inside = false;
        }));
    }
    // The worker runs actions in order, so once this last one has its turn, the thousand before it
    // are done.
    std::promise<void> done;
    scheduled.push_back(worker.schedule([&done] { done.set_value(); }));
    // The time limit turns a stalled worker into a failure instead of a test that hangs.
    ASSERT_EQ(done.get_future().wait_for(10s), std::future_status::ready);
    std::vector<int> expected(1000);
    std::iota(expected.begin(), expected.end(), 0);
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(overlapped);
}

TEST(SerialWorker, ActionsDisposedOrLeftInADestroyedWorkerNeverRunAndAreLetGo) {
    // The pool's only thread stays busy until finish(), so everything below is scheduled and
    // cancelled before any of it can start.
    HeldPool held;
    auto pool = std::make_shared<ThreadPoolScheduler>(held.pool());
    // The actions that get cancelled each hold a copy, so the reference count shows whether their
    // closures still exist. The action that is kept holds none.
    auto token = std::make_shared<int>(0);
    // Each action adds a different power of ten, so the total names those that ran: 100 is the
    // kept one alone, while 110 would include the disposed one.
    std::atomic<int> ran{0};
    auto onThePool = pool->schedule([&ran, token] { ran += 1; });
    onThePool.dispose();
    auto worker = std::make_unique<SerialWorker>(pool);
    auto disposed = worker->schedule([&ran, token] { ran += 10; });
    auto kept = worker->schedule([&ran] { ran += 100; });
    disposed.dispose();
    auto abandoned = std::make_unique<SerialWorker>(pool);
    auto left = abandoned->schedule([&ran, token] { ran += 1000; });
    // The handle for this action is still alive, so it is the end of the worker that has to cancel
    // it.
    abandoned.reset();
    EXPECT_EQ(token.use_count(), 1) << "a cancelled action is let go before its turn";
    // This frees the thread and waits for the pool to empty, so the total is final when it is
    // read.
    ASSERT_TRUE(held.finish());
    EXPECT_EQ(ran, 100);
}

} // namespace
} // namespace orvo::platform::rx
