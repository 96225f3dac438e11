/*
 * Pipes one fixed sequence of integers through the stream operators and compares the recorded
 * events with the expected ones. The table-driven tests hold observables that are already
 * composed, so nothing is checked until collect subscribes and records the events. elements then
 * picks the values out of that record, which leaves the closing completion or error to be checked
 * separately. Later tests swap in a throwing function, a failing source or an empty one to follow
 * how a stream ends, and use subjects to see when take lets go of its source.
 */
#include "platform/rx/AsOptional.h"
#include "platform/rx/AsVoid.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/CompactMap.h"
#include "platform/rx/Concat.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Empty.h"
#include "platform/rx/ErrorObservable.h"
#include "platform/rx/Filter.h"
#include "platform/rx/IgnoreElements.h"
#include "platform/rx/Just.h"
#include "platform/rx/Map.h"
#include "platform/rx/Matching.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Scan.h"
#include "platform/rx/Skip.h"
#include "platform/rx/SkipNil.h"
#include "platform/rx/StartWith.h"
#include "platform/rx/Take.h"
#include "platform/rx/TakeWhile.h"
#include "platform/rx/Unit.h"
#include "tests/platform/rx/RxTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvo::platform::rx {
namespace {

using ::testing::ElementsAre;

// 1, 2, 3, 2, 2, 5, then completion, all at once.
Observable<int> numbers() {
    // The adjacent pair of 2s gives distinctUntilChanged something to drop, while the earlier 2,
    // separated from them by the 3, shows that a value may come back later.
    return concat(just(1), just(2), just(3), just(2), just(2), just(5));
}

TEST(TransformOperators, ShapeTheElementsOfTheSource) {
    struct Case {
        const char* name;
        Observable<int> result;
        std::vector<int> expected;
    };
    // In "map with or" the trailing 0 replaces each nullopt, so the three 2s become 0. scan emits
    // the running sums without its seed: 1, 3, 6, 8, 10, 15. The comparator calls two values equal
    // when both or neither exceed 2: 2 is dropped after 1, 3 passes, the next 2 passes, its twin
    // is dropped and 5 passes, giving 1, 3, 2, 5. The inclusive takeWhile also delivers the 3 that
    // fails its test.
    const Case cases[] = {
        {"map", numbers() | map([](int v) { return v * 10; }), {10, 20, 30, 20, 20, 50}},
        {"mapTo", numbers() | mapTo(7), {7, 7, 7, 7, 7, 7}},
        {"map with or",
         numbers() | map([](int v) { return v == 2 ? std::nullopt : std::optional<int>(v); }, 0),
         {1, 0, 3, 0, 0, 5}},
        {"filter", numbers() | filter([](int v) { return v % 2 == 1; }), {1, 3, 5}},
        {"compactMap",
         numbers() | compactMap([](int v) { return v > 2 ? std::optional<int>(v) : std::nullopt; }),
         {3, 5}},
        {"skipNil",
         numbers() | map([](int v) { return v == 2 ? std::nullopt : std::optional<int>(v); }) |
             skipNil(),
         {1, 3, 5}},
        {"asOptional then skipNil", numbers() | asOptional() | skipNil(), {1, 2, 3, 2, 2, 5}},
        {"matching two values", numbers() | matching(2, 5), {2, 2, 2, 5}},
        {"matching no values", numbers() | matching(), {}},
        {"scan", numbers() | scan(0, [](int sum, int v) { return sum + v; }), {1, 3, 6, 8, 10, 15}},
        {"distinctUntilChanged", numbers() | distinctUntilChanged(), {1, 2, 3, 2, 5}},
        {"distinctUntilChanged with comparator",
         numbers() | distinctUntilChanged([](int a, int b) { return (a > 2) == (b > 2); }),
         {1, 3, 2, 5}},
        {"distinctUntilChangedBy key",
         numbers() | distinctUntilChangedBy([](int v) { return v % 2; }),
         {1, 2, 3, 2, 5}},
        {"startWith", numbers() | startWith(-1, 0), {-1, 0, 1, 2, 3, 2, 2, 5}},
        {"skip", numbers() | skip(4), {2, 5}},
        {"skip more than there are", numbers() | skip(10), {}},
        {"take", numbers() | take(2), {1, 2}},
        {"take none", numbers() | take(0), {}},
        {"takeWhile exclusive", numbers() | takeWhile([](int v) { return v < 3; }), {1, 2}},
        {"takeWhile inclusive",
         numbers() | takeWhile([](int v) { return v < 3; }, TakeWhileBehavior::inclusive),
         {1, 2, 3}},
        {"ignoreElements", numbers() | ignoreElements(), {}},
    };
    for (const auto& c : cases) {
        const auto events = collect(c.result);
        EXPECT_EQ(elements(events), c.expected) << c.name;
        // back() on an empty vector is undefined, so this has to be an ASSERT; it ends the whole
        // test, not just this case.
        ASSERT_FALSE(events.empty()) << c.name;
        EXPECT_TRUE(events.back().isCompleted()) << c.name;
    }
}

TEST(TransformOperators, AsVoidTurnsElementsIntoSignals) {
    const auto events = collect(numbers() | take(2) | asVoid());
    EXPECT_EQ(elements(events), (std::vector<Unit>{Unit{}, Unit{}}));
}

TEST(TransformOperators, AnExceptionFromTheUsersFunctionEndsTheStreamWithIt) {
    // Throws on the third element of numbers(), so 1 and 2 have already been delivered when the
    // stream fails.
    auto failing = [](int v) -> int {
        if (v == 3)
            throw std::runtime_error("three");
        return v;
    };
    struct Case {
        const char* name;
        Observable<int> result;
        std::vector<int> before;
    };
    // The lambdas hold failing by reference and run only during collect, so failing must outlive
    // the loop below. The scan case ignores its accumulator, which is why it yields 1, 2 and not
    // the sums 1, 3.
    const Case cases[] = {
        {"map", numbers() | map(failing), {1, 2}},
        {"filter", numbers() | filter([&](int v) { return failing(v) > 0; }), {1, 2}},
        {"scan", numbers() | scan(0, [&](int, int v) { return failing(v); }), {1, 2}},
        {"takeWhile", numbers() | takeWhile([&](int v) { return failing(v) > 0; }), {1, 2}},
        {"map with or",
         numbers() | map([&](int v) { return std::optional<int>(failing(v)); }, 0), {1, 2}},
    };
    for (const auto& c : cases) {
        const auto events = collect(c.result);
        EXPECT_EQ(elements(events), c.before) << c.name;
        ASSERT_FALSE(events.empty()) << c.name;
        EXPECT_TRUE(events.back().isError()) << c.name;
    }
}

TEST(TransformOperators, PassTheSourcesErrorAndCompletionThrough) {
    const auto error = test::testError();
    // None of the four operators may swallow the error or add an element, and skip(1) must not
    // count the error as the element it skips, so exactly one event comes out.
    const auto failed =
        collect(rx::error<int>(error) | map([](int v) { return v; }) |
                filter([](int) { return true; }) | skip(1) | distinctUntilChanged());
    ASSERT_EQ(failed.size(), 1U);
    EXPECT_EQ(failed.front().error(), error);
    // With no elements scan never calls its function, and the seed 0 is not emitted by itself:
    // completion is the only event.
    const auto completed = collect(empty<int>() | scan(0, [](int a, int b) { return a + b; }));
    ASSERT_EQ(completed.size(), 1U);
    EXPECT_TRUE(completed.front().isCompleted());
}

TEST(Take, EndsTheUpstreamSubscriptionAsSoonAsItHasEnough) {
    PublishSubject<int> subject;
    std::vector<int> seen;
    auto subscription = subject.asObservable() | take(1);
    auto handle = subscription.subscribe([&](int v) { seen.push_back(v); });
    EXPECT_TRUE(subject.hasObservers());
    subject.onNext(4);
    // The handle is still in scope here, so it is take that ended the upstream subscription after
    // its first element, not the handle's destruction.
    EXPECT_FALSE(subject.hasObservers());
    subject.onNext(5);
    EXPECT_THAT(seen, ElementsAre(4));
}

TEST(Take, TakingTheReplayedValueOfASubjectEndsAtOnce) {
    BehaviorSubject<int> subject(8);
    // The subject replays 8 while it is being subscribed to, so take reaches its count during that
    // call and must still detach from the subject.
    const auto events = collect(subject.asObservable() | take(1));
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].value(), 8);
    EXPECT_TRUE(events[1].isCompleted());
    EXPECT_FALSE(subject.hasObservers());
}

TEST(DistinctUntilChanged, EachSubscriptionStartsAfresh) {
    auto distinct = numbers() | distinctUntilChanged();
    EXPECT_EQ(elements(collect(distinct)), elements(collect(distinct)));
}

} // namespace
} // namespace orvo::platform::rx
