/*
 * Runs the operators on real pool threads and checks that no event is lost, reordered or delivered
 * while another handler is running. Streams hop onto the pool through observeOn or subscribeOn and
 * end in a ThreadedRecording, whose waitForEnd must succeed before the events are compared. The
 * cancellation tests use a HeldPool instead, so that work is certain to be still waiting when the
 * subscription is disposed. The large table repeats the operators over one pooled source and
 * relaxes the comparison where thread timing may change the result.
 */
#include "platform/rx/Batch.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Concat.h"
#include "platform/rx/Debounce.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Filter.h"
#include "platform/rx/FlatMap.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Just.h"
#include "platform/rx/MainThreadScheduler.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/Never.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Scan.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/Share.h"
#include "platform/rx/Skip.h"
#include "platform/rx/StartWith.h"
#include "platform/rx/SubscribeOn.h"
#include "platform/rx/Take.h"
#include "platform/rx/TakeUntil.h"
#include "platform/rx/TakeWhile.h"
#include "platform/rx/ThreadPoolScheduler.h"
#include "platform/rx/Throttle.h"
#include "platform/rx/Zip.h"
#include "tests/platform/rx/HeldPool.h"
#include "tests/platform/rx/RxTestSupport.h"
#include "tests/platform/rx/ThreadedRecording.h"

#include <QThread>
#include <QThreadPool>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <numeric>
#include <tuple>
#include <vector>

namespace orvo::platform::rx {
namespace {

using namespace std::chrono_literals;

// Builds the full event list of a stream that ends well, so that one comparison catches lost,
// extra and reordered elements as well as an error in place of the completion.
std::vector<Event<int>> completedAfter(const std::vector<int>& values) {
    std::vector<Event<int>> events;
    for (int value : values)
        events.push_back(Event<int>::next(value));
    events.push_back(Event<int>::completed());
    return events;
}

TEST(ObserveOnAThreadPool, EveryElementArrivesBeforeItsCompletion) {
    // Each subscription hands the pool an element and a completion at once: the pool has
    // many chances to run a completion first, which would drop the element it overtook.
    auto pool = std::make_shared<ThreadPoolScheduler>();
    const auto source = Observable<int>::create([](Observer<int> o) {
        o.onNext(42);
        o.onCompleted();
        return Disposable();
    });
    // Constructing by count gives each recording a State of its own. Filling the vector with
    // copies of one recording would make them all share a single State.
    std::vector<ThreadedRecording<int>> recordings(2000);
    // Keeps the handles until the end of the test; dropping one would cancel its delivery.
    std::vector<Disposable> subscriptions;
    for (const auto& recording : recordings)
        subscriptions.push_back((source | observeOn(pool)).subscribe(recording.observer()));
    int lost = 0;
    for (const auto& recording : recordings) {
        ASSERT_TRUE(recording.waitForEnd());
        // An overtaken element shows as a list holding the completion alone. Such cases are
        // counted, so a bad run gives one message instead of up to 2000.
        if (recording.events() != completedAfter({42}))
            ++lost;
    }
    EXPECT_EQ(lost, 0) << "subscriptions of " << recordings.size() << " lost their element";
}

TEST(ObserveOnAThreadPool, OneSubscriptionsEventsArriveOneAtATimeInTheOrderSent) {
    auto pool = std::make_shared<ThreadPoolScheduler>();
    PublishSubject<int> subject;
    ThreadedRecording<int> recording;
    auto subscription = (subject.asObservable() | observeOn(pool)).subscribe(recording.observer());
    std::vector<int> sent(1000);
    std::iota(sent.begin(), sent.end(), 0);
    // All elements are sent from this one thread, so the order of sending is well defined while
    // the pool may run the deliveries on several threads.
    for (int value : sent)
        subject.onNext(value);
    subject.onCompleted();
    ASSERT_TRUE(recording.waitForEnd());
    EXPECT_EQ(recording.events(), completedAfter(sent));
    EXPECT_FALSE(recording.handlersOverlapped());
}

TEST(ObserveOnAThreadPool, DisposingFromInsideAHandlerStopsDeliveryAtOnce) {
    auto pool = std::make_shared<ThreadPoolScheduler>();
    PublishSubject<int> subject;
    // The handler has to dispose its own subscription, whose handle exists only after subscribe
    // returns. The subject sends nothing until set() is done, so the handle is in place before the
    // first element.
    SerialDisposable subscription;
    std::promise<void> fifthSeen;
    // A plain vector will do: the promise below orders the pool's writes of the first five
    // elements before the read in this thread.
    std::vector<int> seen; // written on the pool, read after the fifth element was seen
    subscription.set((subject.asObservable() | observeOn(pool)).subscribe([&](int value) {
        seen.push_back(value);
        if (value == 5) {
            // Elements after 5 may already be queued by now. The dispose has to discard these too,
            // not just stop new ones.
            subscription.dispose();
            fifthSeen.set_value();
        }
    }));
    for (int value = 1; value <= 100; ++value)
        subject.onNext(value);
    ASSERT_EQ(fifthSeen.get_future().wait_for(10s), std::future_status::ready);
    // Gives work left in the global pool the chance to run, so that a delivery after the dispose
    // would show up in seen instead of coming after the check.
    QThreadPool::globalInstance()->waitForDone(10000);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(ObserveOnAThreadPool, DisposingCancelsWhatIsStillWaitingForThePool) {
    HeldPool held;
    auto pool = std::make_shared<ThreadPoolScheduler>(held.pool());
    bool delivered = false; // would be written on the pool, read after it finished
    // just(1) emits while being subscribed, so the element and the completion are both waiting for
    // the pool when dispose is called. Either handler sets the flag, so neither may slip through.
    auto subscription =
        (just(1) | observeOn(pool))
            .subscribe([&](int) { delivered = true; }, {}, [&] { delivered = true; });
    subscription.dispose();
    // Has to come before the check: until the pool has finished, an unset flag would prove
    // nothing.
    ASSERT_TRUE(held.finish());
    EXPECT_FALSE(delivered);
}

TEST(SubscribeOnAThreadPool, SubscribesOnAPoolThreadAndDeliversInOrder) {
    auto pool = std::make_shared<ThreadPoolScheduler>();
    // Starts as true, so the check below fails if the source was never subscribed. It is atomic
    // because a pool thread writes it and the main thread reads it.
    std::atomic<bool> subscribedOnMain{true};
    const auto source = Observable<int>::create([&](Observer<int> o) {
        subscribedOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        for (int value = 1; value <= 100; ++value)
            o.onNext(value);
        o.onCompleted();
        return Disposable();
    });
    std::vector<int> expected(100);
    std::iota(expected.begin(), expected.end(), 1);
    // The first pass delivers straight from the subscribing pool thread, the second adds a hop
    // through the pool for each event. The results must be the same.
    for (const bool thenObserveOnThePool : {false, true}) {
        ThreadedRecording<int> recording;
        auto stream = source | subscribeOn(pool);
        if (thenObserveOnThePool)
            stream = stream | observeOn(pool);
        auto subscription = stream.subscribe(recording.observer());
        ASSERT_TRUE(recording.waitForEnd()) << thenObserveOnThePool;
        EXPECT_FALSE(subscribedOnMain) << thenObserveOnThePool;
        EXPECT_EQ(recording.events(), completedAfter(expected)) << thenObserveOnThePool;
        EXPECT_FALSE(recording.handlersOverlapped()) << thenObserveOnThePool;
    }
}

TEST(SubscribeOnAThreadPool, DisposingBeforeThePoolGotToItNeverSubscribes) {
    HeldPool held;
    auto pool = std::make_shared<ThreadPoolScheduler>(held.pool());
    // Atomic because the source's lambda would run on a pool thread.
    std::atomic<int> subscriptions{0};
    const auto source = Observable<int>::create([&](Observer<int>) {
        ++subscriptions;
        return Disposable();
    });
    auto subscription = (source | subscribeOn(pool)).subscribe([](int) {});
    subscription.dispose();
    ASSERT_TRUE(held.finish());
    // The pool has run whatever it still held, so zero means the waiting subscribe action was
    // cancelled and not merely late.
    EXPECT_EQ(subscriptions, 0);
}

// 1, 2, 3, 2, 2, 5, then completion, each element delivered from the pool.
Observable<int> pooledNumbers(const ImmediateSchedulerPtr& pool) {
    // The parts are joined on the subscribing thread and give a single completion; the one hop at
    // the end moves the joined stream to the pool.
    return concat(just(1), just(2), just(3), just(2), just(2), just(5)) | observeOn(pool);
}

TEST(OperatorsOverAThreadPool, GiveTheResultsTheyGiveOnOneThread) {
    // How strictly a case can be checked. Where streams race or timers run, the elements in
    // between may differ from round to round, so such cases are held to what is true in each
    // round.
    enum class Expect {
        exactly,    // these elements in this order
        inAnyOrder, // these elements, in the order the pool's threads happened to deliver them
        endingWith, // some elements, the last of them this one
    };
    struct Case {
        const char* name;
        // A factory instead of a finished stream, so each round builds its operators anew and
        // carries no state over from the round before.
        std::function<Observable<int>(const ImmediateSchedulerPtr&)> make;
        std::vector<int> expected;
        Expect expect = Expect::exactly;
    };
    // Used to tell two copies of the numbers apart: the tens in an expected list come from the
    // second stream.
    const auto times = [](int factor) { return map([factor](int v) { return v * factor; }); };
    // Zip pairs by position, whatever the timing, so its sums are fixed: 1 + 10 = 11, 2 + 20 = 22,
    // up to 5 + 50 = 55.
    const auto sum =
        map([](const std::tuple<int, int>& pair) { return std::get<0>(pair) + std::get<1>(pair); });
    // The time operators run their timers here. They fire because waitForEnd keeps processing the
    // main thread's events; a wait that simply blocked would run into its limit.
    const auto main = MainThreadScheduler::instance();
    const Case cases[] = {
        {"observeOn alone", [](auto pool) { return pooledNumbers(pool); }, {1, 2, 3, 2, 2, 5}},
        {"map",
         [&](auto pool) { return pooledNumbers(pool) | times(10); },
         {10, 20, 30, 20, 20, 50}},
        {"filter",
         [](auto pool) { return pooledNumbers(pool) | filter([](int v) { return v % 2 == 1; }); },
         {1, 3, 5}},
        {"scan",
         [](auto pool) {
             // The running totals are 1, 3, 6, 8, 10 and 15. The seed 0 is not sent itself.
             return pooledNumbers(pool) | scan(0, [](int total, int v) { return total + v; });
         },
         {1, 3, 6, 8, 10, 15}},
        {"distinctUntilChanged",
         [](auto pool) { return pooledNumbers(pool) | distinctUntilChanged(); },
         {1, 2, 3, 2, 5}},
        {"skip", [](auto pool) { return pooledNumbers(pool) | skip(4); }, {2, 5}},
        {"take", [](auto pool) { return pooledNumbers(pool) | take(2); }, {1, 2}},
        {"takeWhile",
         [](auto pool) { return pooledNumbers(pool) | takeWhile([](int v) { return v < 3; }); },
         {1, 2}},
        {"startWith",
         [](auto pool) { return pooledNumbers(pool) | startWith(0); },
         {0, 1, 2, 3, 2, 2, 5}},
        {"takeUntil a silent trigger",
         [](auto pool) { return pooledNumbers(pool) | takeUntil(never<int>()); },
         {1, 2, 3, 2, 2, 5}},
        {"share",
         [](auto pool) { return pooledNumbers(pool) | share(ShareReplay::latest); },
         {1, 2, 3, 2, 2, 5}},
        {"through the pool twice",
         [&](auto pool) { return pooledNumbers(pool) | times(2) | observeOn(pool); },
         {2, 4, 6, 4, 4, 10}},
        {"concat",
         [&](auto pool) { return concat(pooledNumbers(pool), pooledNumbers(pool) | times(10)); },
         {1, 2, 3, 2, 2, 5, 10, 20, 30, 20, 20, 50}},
        {"zip",
         [&](auto pool) { return zip(pooledNumbers(pool), pooledNumbers(pool) | times(10)) | sum; },
         {11, 22, 33, 22, 22, 55}},
        {"merge",
         [&](auto pool) { return merge(pooledNumbers(pool), pooledNumbers(pool) | times(10)); },
         {1, 2, 3, 2, 2, 5, 10, 20, 30, 20, 20, 50},
         Expect::inAnyOrder},
        {"flatMap",
         [](auto pool) {
             // Each inner stream makes its own trip through the pool, so a later element may
             // overtake an earlier one. The set of results is fixed, their order is not.
             return pooledNumbers(pool) |
                    flatMap([pool](int v) { return just(v * 10) | observeOn(pool); });
         },
         {10, 20, 30, 20, 20, 50},
         Expect::inAnyOrder},
        {"flatMapLatest",
         [](auto pool) {
             // A new number drops the inner stream of the one before it, which may or may not have
             // delivered by then. Nothing replaces the inner stream of the final 5, so 50 must
             // come last.
             return pooledNumbers(pool) |
                    flatMapLatest([pool](int v) { return just(v * 10) | observeOn(pool); });
         },
         {50},
         Expect::endingWith},
        {"combineLatest",
         [&](auto pool) {
             // How the two streams interleave decides the sums in between, but both end on their
             // last values, so the final sum is 5 + 50 = 55.
             return combineLatest(pooledNumbers(pool), pooledNumbers(pool) | times(10)) | sum;
         },
         {55},
         Expect::endingWith},
        {"debounce on the main thread",
         [&](auto pool) { return pooledNumbers(pool) | debounce(20ms, main); },
         {5},
         Expect::endingWith},
        {"throttle on the main thread",
         [&](auto pool) { return pooledNumbers(pool) | throttle(1ms, main); },
         {5},
         Expect::endingWith},
        {"batch on the main thread",
         [&](auto pool) {
             // How the numbers split into lists depends on timing. The last list ends with 5 in
             // any split, so its last element is enough to check.
             return pooledNumbers(pool) | batch(20ms, main) |
                    map([](const std::vector<int>& list) { return list.back(); });
         },
         {5},
         Expect::endingWith},
    };
    auto pool = std::make_shared<ThreadPoolScheduler>();
    // Repeated, since a fault of order shows only when the pool's threads happen to race.
    constexpr int rounds = 30;
    for (const Case& c : cases) {
        for (int round = 0; round < rounds; ++round) {
            ThreadedRecording<int> recording;
            auto subscription = c.make(pool).subscribe(recording.observer());
            ASSERT_TRUE(recording.waitForEnd()) << c.name << ", round " << round;
            // A copy taken under the recording's lock, after the end was seen.
            const auto events = recording.events();
            // waitForEnd also returns true for an error, so the kind of end is checked separately.
            // The list can't be empty here, since an end has been recorded.
            ASSERT_TRUE(events.back().isCompleted()) << c.name << ", round " << round;
            auto values = elements(events);
            switch (c.expect) {
            case Expect::exactly:
                EXPECT_EQ(values, c.expected) << c.name << ", round " << round;
                break;
            case Expect::inAnyOrder: {
                // A copy, because the table is const and serves all rounds. Sorting keeps
                // duplicates, so a lost or doubled 2 still makes the lists differ.
                auto expected = c.expected;
                std::sort(values.begin(), values.end());
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(values, expected) << c.name << ", round " << round;
                break;
            }
            case Expect::endingWith:
                // Stops the test before back() is called on an empty vector.
                ASSERT_FALSE(values.empty()) << c.name << ", round " << round;
                EXPECT_EQ(values.back(), c.expected.back()) << c.name << ", round " << round;
                break;
            }
            // Holds for the racing cases too: elements from two pooled streams may come in any
            // order, but not at the same time.
            EXPECT_FALSE(recording.handlersOverlapped()) << c.name << ", round " << round;
        }
    }
}

} // namespace
} // namespace orvo::platform::rx
