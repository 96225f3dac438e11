/*
 * Checks the time operators against a TestScheduler, whose virtual clock moves only when the test
 * runs it, so exact times can be compared without real waiting. Debounce, throttle and batch get a
 * scripted hot source and their recorded output is matched event by event, time included. Interval
 * and timer produce their own ticks and are cut off by a disposal. The last tests use the same
 * scheduler to show that observeOn and subscribeOn queue their work until the clock runs, and that
 * disposing removes it.
 */
#include "platform/rx/Batch.h"
#include "platform/rx/Debounce.h"
#include "platform/rx/Interval.h"
#include "platform/rx/Just.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/SubscribeOn.h"
#include "platform/rx/TestScheduler.h"
#include "platform/rx/Throttle.h"
#include "platform/rx/Timer.h"
#include "tests/platform/rx/RxTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace orvo::platform::rx {
namespace {

using namespace std::chrono_literals;
using recorded::completed;
using recorded::next;
using ::testing::ElementsAre;

using Script = std::vector<Recorded<Event<int>>>;

// Returns the same pointer on each call. Exception pointers are equal only if they refer to the
// same exception object, and this one stands in both the script and the expected list.
std::exception_ptr failure() {
    static const auto error = test::testError();
    return error;
}

// The times in both lists are absolute points on the virtual clock, not delays after the
// subscription.
struct TimingCase {
    const char* name;
    Script source;
    Script expected;
};

// Runs each case on a fresh virtual clock: the hot source is subscribed through the operator
// at 200ms.
template <typename MakeOperator>
void runTimingCases(const std::vector<TimingCase>& cases, MakeOperator makeOperator) {
    for (const auto& c : cases) {
        // A new scheduler for each case puts the clock back to the start and leaves no pending
        // timers from the case before. The operator gets the same scheduler as the source, so both
        // follow one clock.
        auto scheduler = std::make_shared<TestScheduler>();
        auto source = scheduler->createHotObservable(c.source);
        auto observer = scheduler->start([&] { return source | makeOperator(scheduler); });
        EXPECT_EQ(observer.events(), c.expected) << c.name;
    }
}

// The quiet time is 20ms and restarts with each element. In the burst, 2 and 3 each replace the
// one waiting, and 3 leaves at 225 + 20 = 245ms. In the last case 1 would be due at 990 + 20 =
// 1010ms, but the run disposes the subscription before that.
TEST(Debounce, PassesAnElementOnlyAfterAQuietTime) {
    runTimingCases(
        {
            {"a lone element waits out the quiet time", {next(210ms, 1)}, {next(230ms, 1)}},
            {"a burst yields its last element",
             {next(210ms, 1), next(215ms, 2), next(225ms, 3)},
             {next(245ms, 3)}},
            {"elements further apart than the quiet time all pass",
             {next(210ms, 1), next(240ms, 2)},
             {next(230ms, 1), next(260ms, 2)}},
            {"completion sends the waiting element at once",
             {next(210ms, 1), completed<int>(215ms)},
             {next(215ms, 1), completed<int>(215ms)}},
            {"an error drops the waiting element",
             {next(210ms, 1), recorded::error<int>(215ms, failure())},
             {recorded::error<int>(215ms, failure())}},
            {"disposal cancels the waiting element", {next(990ms, 1)}, {}},
        },
        [](SchedulerPtr scheduler) { return debounce(20ms, scheduler); });
}

// Element 2 comes 500us after 1, inside the 600us, and replaces it. It leaves at 500 + 600 =
// 1100us past 210ms, before 3 arrives at 212ms. Rounding the span to whole milliseconds would move
// these times.
TEST(Debounce, WorksBelowAMillisecond) {
    runTimingCases({{"600 microseconds",
                     {next(210ms, 1), next(210ms + 500us, 2), next(212ms, 3)},
                     {next(210ms + 1100us, 2), next(212ms + 600us, 3)}}},
                   [](SchedulerPtr scheduler) { return debounce(600us, scheduler); });
}

// An element that passes opens a 20ms window. With 1 at 210ms the window ends at 230ms, and the
// newest element held, 3, goes out then. That one opens a window too, so an element at 235ms waits
// until 250ms. Completion queues behind a held element, while an error drops it and goes out at
// once.
TEST(Throttle, PassesOnePerWindowKeepingTheLatest) {
    runTimingCases(
        {
            {"the first element passes at once", {next(210ms, 1)}, {next(210ms, 1)}},
            {"the latest of a window goes out when it ends",
             {next(210ms, 1), next(215ms, 2), next(220ms, 3)},
             {next(210ms, 1), next(230ms, 3)}},
            {"after a quiet window the next element passes at once",
             {next(210ms, 1), next(240ms, 2)},
             {next(210ms, 1), next(240ms, 2)}},
            {"a delayed element opens the next window",
             {next(210ms, 1), next(215ms, 2), next(235ms, 3)},
             {next(210ms, 1), next(230ms, 2), next(250ms, 3)}},
            {"completion waits for the last element",
             {next(210ms, 1), next(215ms, 2), completed<int>(220ms)},
             {next(210ms, 1), next(230ms, 2), completed<int>(230ms)}},
            {"completion with nothing waiting goes out at once",
             {next(210ms, 1), completed<int>(215ms)},
             {next(210ms, 1), completed<int>(215ms)}},
            {"an error goes out at once",
             {next(210ms, 1), next(215ms, 2), recorded::error<int>(220ms, failure())},
             {next(210ms, 1), recorded::error<int>(220ms, failure())}},
        },
        [](SchedulerPtr scheduler) { return throttle(20ms, scheduler); });
}

TEST(Batch, CollectsABurstIntoOneList) {
    using Lists = std::vector<Recorded<Event<std::vector<int>>>>;
    // A table type of its own, because the operator turns int elements into lists and TimingCase
    // expects ints on both sides.
    struct Case {
        const char* name;
        Script source;
        Lists expected;
    };
    const Case cases[] = {
        {"elements half a span apart form one list; the next burst a new one",
         {next(210ms, 1), next(210ms + 500us, 2), next(211ms, 3), next(220ms, 4)},
         {next(212ms, std::vector<int>{1, 2, 3}), next(221ms, std::vector<int>{4})}},
        {"completion sends the list still waiting",
         {next(210ms, 1), completed<int>(210ms + 500us)},
         {next(210ms + 500us, std::vector<int>{1}), completed<std::vector<int>>(210ms + 500us)}},
        {"an error passes",
         {next(210ms, 1), recorded::error<int>(210ms + 500us, failure())},
         {recorded::error<std::vector<int>>(210ms + 500us, failure())}},
    };
    for (const auto& c : cases) {
        auto scheduler = std::make_shared<TestScheduler>();
        auto source = scheduler->createHotObservable(c.source);
        // The 1ms span restarts with each element: 1, 2 and 3 are 500us apart, so the list closes
        // 1ms after the last of them, at 212ms. The 4 at 220ms starts a new list, sent at 221ms.
        auto observer = scheduler->start([&] { return source | batch(1ms, scheduler); });
        EXPECT_EQ(observer.events(), c.expected) << c.name;
    }
}

TEST(IntervalAndTimer, TickOnTheVirtualClock) {
    using Ticks = std::vector<Recorded<Event<std::int64_t>>>;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        Observable<std::int64_t> (*make)(SchedulerPtr);
        Ticks expected;
    };
    const Case cases[] = {
        {"interval",
         [](SchedulerPtr s) { return interval(10ms, s); },
         {next(210ms, std::int64_t{0}), next(220ms, std::int64_t{1}), next(230ms, std::int64_t{2}),
          next(240ms, std::int64_t{3})}},
        {"timer",
         [](SchedulerPtr s) { return timer(15ms, s); },
         {next(215ms, std::int64_t{0}), completed<std::int64_t>(215ms)}},
        {"periodic timer",
         [](SchedulerPtr s) { return timer(5ms, 20ms, s); },
         {next(205ms, std::int64_t{0}), next(225ms, std::int64_t{1}),
          next(245ms, std::int64_t{2})}},
    };
    for (const auto& c : cases) {
        auto scheduler = std::make_shared<TestScheduler>();
        // Ticks count from the subscription at 200ms. Disposal at 248ms falls between ticks:
        // interval has sent 240 and would send 250, the periodic timer has sent 245 and would send
        // 265.
        auto observer =
            scheduler->start([&] { return c.make(scheduler); },
                             {.created = 100ms, .subscribed = 200ms, .disposed = 248ms});
        EXPECT_EQ(observer.events(), c.expected) << c.name;
        // The repeating streams still had a next tick scheduled at disposal; it must be gone from
        // the queue, not just ignored when it fires.
        EXPECT_EQ(scheduler->pendingCount(), 0U) << c.name << ": disposal stops the timer";
    }
}

TEST(ObserveOn, DeliversThroughTheSchedulerInOrder) {
    auto scheduler = std::make_shared<TestScheduler>();
    PublishSubject<int> subject;
    std::vector<int> seen;
    auto subscription = (subject.asObservable() | observeOn(scheduler)).subscribe([&](int v) {
        seen.push_back(v);
    });
    subject.onNext(1);
    subject.onNext(2);
    // Emitting only queues the elements on the scheduler, even though they are due at once.
    EXPECT_TRUE(seen.empty());
    // Moving by zero runs what is due now without letting any time pass.
    scheduler->advanceBy(0ms);
    EXPECT_THAT(seen, ElementsAre(1, 2));
}

TEST(ObserveOn, DisposalCancelsWhatIsStillWaiting) {
    auto scheduler = std::make_shared<TestScheduler>();
    std::vector<int> seen;
    auto subscription =
        (just(1) | observeOn(scheduler)).subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(scheduler->pendingCount(), 2U); // the element and the completion
    subscription.dispose();
    // The actions are taken out of the queue by the dispose itself, before the clock moves again.
    EXPECT_EQ(scheduler->pendingCount(), 0U);
    // Runs whatever is left, so an action that survived the dispose would deliver into seen.
    scheduler->start();
    EXPECT_TRUE(seen.empty());
}

TEST(SubscribeOn, SubscribesFromTheSchedulersAction) {
    auto scheduler = std::make_shared<TestScheduler>();
    int subscriptions = 0;
    // Sends its own subscription number, so the 1 in seen comes from the first subscription.
    auto source = Observable<int>::create([&](Observer<int> o) {
        ++subscriptions;
        o.onNext(subscriptions);
        return Disposable();
    });
    std::vector<int> seen;
    auto subscription =
        (source | subscribeOn(scheduler)).subscribe([&](int v) { seen.push_back(v); });
    // Subscribing has only scheduled an action so far; the source is reached when the clock runs.
    EXPECT_EQ(subscriptions, 0);
    scheduler->advanceBy(0ms);
    EXPECT_THAT(seen, ElementsAre(1));

    auto cancelled = (source | subscribeOn(scheduler)).subscribe([&](int v) { seen.push_back(v); });
    // Disposed while its subscribe action is still queued, so the run below must not reach the
    // source and the count stays at 1.
    cancelled.dispose();
    scheduler->start();
    EXPECT_EQ(subscriptions, 1);
}

} // namespace
} // namespace orvo::platform::rx
