/*
 * Checks the operators that join several streams, mostly against exact timelines. The table tests
 * hand scripted cases and a lambda to one runner, which replays two hot sources on a virtual clock
 * and compares the recorded events, times included, with the expected list. Where threads, mixed
 * element types or a list of sources matter, the tests subscribe to subjects or ready-made streams
 * directly.
 */
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Concat.h"
#include "platform/rx/Empty.h"
#include "platform/rx/ErrorObservable.h"
#include "platform/rx/Just.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/Never.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Repeat.h"
#include "platform/rx/TakeUntil.h"
#include "platform/rx/TestScheduler.h"
#include "platform/rx/Unit.h"
#include "platform/rx/WithLatestFrom.h"
#include "platform/rx/Zip.h"
#include "tests/platform/rx/RxTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace orvo::platform::rx {
namespace {

using namespace std::chrono_literals;
using recorded::completed;
using recorded::next;
using ::testing::ElementsAre;

// One failure for every scripted error: errors compare by identity.
std::exception_ptr failure() {
    // Built on the first call and returned by every later one, so a script and its expected list
    // hold the same pointer.
    static const auto error = test::testError();
    return error;
}

using Script = std::vector<Recorded<Event<int>>>;
using Expected = std::vector<Recorded<Event<int>>>;

// Two hot sources scripted on virtual time, subscribed at 200ms, combined by an operator.
struct TwoSourceCase {
    const char* name;
    Script a;
    Script b;
    Expected expected;
};

template <typename Combine>
void runTwoSourceCases(const std::vector<TwoSourceCase>& cases, Combine combine) {
    for (const auto& c : cases) {
        // A new scheduler for each case starts the clock again, so the absolute times in one
        // script do not depend on the case before.
        auto scheduler = std::make_shared<TestScheduler>();
        auto a = scheduler->createHotObservable(c.a);
        auto b = scheduler->createHotObservable(c.b);
        auto observer = scheduler->start([&] { return combine(a, b); });
        EXPECT_EQ(observer.events(), c.expected) << c.name;
    }
}

// In the first case a completes at 240ms, but b runs on, so the result completes with b at 300ms.
// In the second the error at 220ms ends the result, and b's element at 230ms is not delivered.
TEST(Merge, InterleavesInArrivalOrderAndCompletesAfterAll) {
    runTwoSourceCases(
        {
            {"interleaved",
             {next(210ms, 1), next(230ms, 3), completed<int>(240ms)},
             {next(220ms, 2), completed<int>(300ms)},
             {next(210ms, 1), next(220ms, 2), next(230ms, 3), completed<int>(300ms)}},
            {"an error ends it at once",
             {next(210ms, 1), recorded::error<int>(220ms, failure())},
             {next(230ms, 2)},
             {next(210ms, 1), recorded::error<int>(220ms, failure())}},
        },
        [](const Observable<int>& a, const Observable<int>& b) { return merge(a, b); });
}

TEST(Merge, SerialisesSourcesEmittingFromDifferentThreads) {
    constexpr int perThread = 500;
    PublishSubject<int> a;
    PublishSubject<int> b;
    // Counts the threads inside the handler: the increment below gives 2 if one enters before the
    // other has left.
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    // Needs no atomic as long as merge runs the handler one call at a time; overlapping calls
    // could lose increments and leave the total below 1000.
    int count = 0;
    auto subscription = merge(a.asObservable(), b.asObservable()).subscribe([&](int) {
        if (++inside > 1)
            overlapped = true;
        ++count;
        --inside;
    });
    std::thread first([&] {
        for (int i = 0; i < perThread; ++i)
            a.onNext(i);
    });
    std::thread second([&] {
        for (int i = 0; i < perThread; ++i)
            b.onNext(i);
    });
    first.join();
    second.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(count, 2 * perThread);
}

// Cold times count from subscription. The first source, subscribed at 200ms, emits at 210ms and
// completes at 220ms; the second is subscribed then, so its 5ms and 10ms become 225ms and 230ms.
TEST(Concat, SubscribesTheNextSourceWhenThePreviousCompletes) {
    auto scheduler = std::make_shared<TestScheduler>();
    auto first = scheduler->createColdObservable(Script{next(10ms, 1), completed<int>(20ms)});
    auto second = scheduler->createColdObservable(Script{next(5ms, 2), completed<int>(10ms)});
    auto observer = scheduler->start([&] { return concat(first, second); });
    EXPECT_EQ(observer.events(),
              (Expected{next(210ms, 1), next(225ms, 2), completed<int>(230ms)}));
    EXPECT_EQ(second.subscriptions(), (std::vector<SubscriptionRecord>{{220ms, 230ms}}));
}

TEST(Concat, HandsOverCleanlyFromSourcesThatCompleteAtOnce) {
    EXPECT_EQ(elements(collect(concat(just(1), empty<int>(), just(2), just(3)))),
              (std::vector<int>{1, 2, 3}));
}

// The sums show which values were paired: 23 is 3 from a with the kept 20 from b. b completes at
// 250ms, yet the result goes on until a completes at 260ms. In the second case b completes without
// a value, so a's elements produce nothing.
TEST(CombineLatest, EmitsTheLatestOfEachOnceAllHaveEmitted) {
    runTwoSourceCases(
        {
            {"waits for both, then follows either",
             {next(210ms, 1), next(230ms, 3), completed<int>(260ms)},
             {next(220ms, 20), next(240ms, 40), completed<int>(250ms)},
             {next(220ms, 21), next(230ms, 23), next(240ms, 43), completed<int>(260ms)}},
            {"a source that never emits holds everything back",
             {next(210ms, 1), next(230ms, 3)},
             {completed<int>(220ms)},
             {}},
            {"an error of either ends it",
             {next(210ms, 1)},
             {next(220ms, 20), recorded::error<int>(230ms, failure())},
             {next(220ms, 21), recorded::error<int>(230ms, failure())}},
        },
        [](const Observable<int>& a, const Observable<int>& b) {
            return combineLatest(a, b) | map([](const std::tuple<int, int>& t) {
                       return std::get<0>(t) + std::get<1>(t);
                   });
        });
}

// Each source emits once and completes, so the values of finished sources must be kept until the
// last has emitted.
TEST(CombineLatest, TakesUpToFiveSourcesOfDifferentTypes) {
    auto combined =
        combineLatest(just(1), just(std::string("two")), just(3.0), just(true), just('5'));
    const auto values = elements(collect(combined));
    ASSERT_EQ(values.size(), 1U);
    EXPECT_EQ(values.front(), std::make_tuple(1, std::string("two"), 3.0, true, '5'));
}

TEST(CombineLatest, OverAListOfSourcesOfOneType) {
    PublishSubject<int> a;
    PublishSubject<int> b;
    std::vector<std::vector<int>> seen;
    auto subscription =
        combineLatest(std::vector<Observable<int>>{a.asObservable(), b.asObservable()})
            .subscribe([&](const std::vector<int>& values) { seen.push_back(values); });
    // 1 alone gives nothing, as b has no value yet; 2 then gives {1, 2}, and 3 gives {3, 2} with
    // b's value reused.
    a.onNext(1);
    b.onNext(2);
    a.onNext(3);
    EXPECT_THAT(seen, ElementsAre(std::vector<int>{1, 2}, std::vector<int>{3, 2}));

    // With no sources the stream completes at once and does not emit an empty list.
    const auto none = collect(combineLatest(std::vector<Observable<int>>{}));
    ASSERT_EQ(none.size(), 1U);
    EXPECT_TRUE(none.front().isCompleted());
}

// Only a's elements produce output: 1 is dropped because b is still without a value, 2 gives 12
// and 3 gives 23. b's completion at 245ms leaves its last value in use.
TEST(WithLatestFrom, SamplesTheOtherOnlyWhenTheSourceEmits) {
    runTwoSourceCases(
        {
            {"drops source elements before the other has a value",
             {next(210ms, 1), next(230ms, 2), next(250ms, 3), completed<int>(260ms)},
             {next(220ms, 10), next(240ms, 20), completed<int>(245ms)},
             {next(230ms, 12), next(250ms, 23), completed<int>(260ms)}},
            {"an error of the other ends it",
             {next(210ms, 1)},
             {recorded::error<int>(220ms, failure())},
             {recorded::error<int>(220ms, failure())}},
        },
        [](const Observable<int>& a, const Observable<int>& b) {
            return a | withLatestFrom(b, [](int x, int y) { return x + y; });
        });
}

// a's elements wait in order until b supplies partners, so 1 + 10 comes out at 240ms. After 3 + 30
// at 260ms a is finished with nothing left to pair, so the result completes there and b's 40 is
// unused.
TEST(Zip, PairsElementsByPosition) {
    runTwoSourceCases(
        {
            {"pairs by position and ends when a finished source runs out",
             {next(210ms, 1), next(220ms, 2), next(230ms, 3), completed<int>(235ms)},
             {next(240ms, 10), next(250ms, 20), next(260ms, 30), next(270ms, 40)},
             {next(240ms, 11), next(250ms, 22), next(260ms, 33), completed<int>(260ms)}},
        },
        [](const Observable<int>& a, const Observable<int>& b) {
            return zip(a, b) | map([](const std::tuple<int, int>& t) {
                       return std::get<0>(t) + std::get<1>(t);
                   });
        });
}

// The trigger's value does not matter: its first element, at 220ms, cuts off a's element at 230ms.
// A trigger that completes silently leaves a running.
TEST(TakeUntil, CompletesWhenTheTriggerFirstEmits) {
    runTwoSourceCases(
        {
            {"trigger fires",
             {next(210ms, 1), next(230ms, 2)},
             {next(220ms, 0), next(240ms, 0)},
             {next(210ms, 1), completed<int>(220ms)}},
            {"trigger completes without firing",
             {next(210ms, 1), next(230ms, 2)},
             {completed<int>(220ms)},
             {next(210ms, 1), next(230ms, 2)}},
        },
        [](const Observable<int>& a, const Observable<int>& b) { return a | takeUntil(b); });
}

// Elements pass through at once and each later trigger repeats the last one: 1 at 230ms and again
// at 240ms, 2 at 250ms and again at 260ms and 270ms.
TEST(Repeat, ReemitsTheLatestElementWhenTheTriggerFires) {
    runTwoSourceCases(
        {
            {"triggers before the first element produce nothing",
             {next(230ms, 1), next(250ms, 2)},
             {next(210ms, 0), next(220ms, 0), next(240ms, 0), next(260ms, 0), next(270ms, 0)},
             {next(230ms, 1), next(240ms, 1), next(250ms, 2), next(260ms, 2), next(270ms, 2)}},
        },
        [](const Observable<int>& a, const Observable<int>& b) { return a | repeat(b); });
}

TEST(Repeat, TheFirstElementPassesAtOnceWithoutATrigger) {
    const auto events = collect(just(5) | repeat(never<Unit>()));
    // Guards front(), which is undefined on an empty vector.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().value(), 5);
}

} // namespace
} // namespace orvo::platform::rx
