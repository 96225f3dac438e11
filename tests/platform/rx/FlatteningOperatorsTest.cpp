/*
 * Checks the operators that map each element to a stream of its own, those that replace a failed
 * stream, and wait. Timing is tested with scripts on a virtual clock, where one helper runs the
 * same script through three flattening operators, so that only their choice of inner streams
 * changes the result. The other tests collect events or log calls to show order and errors.
 */
#include "platform/rx/Catch.h"
#include "platform/rx/ErrorObservable.h"
#include "platform/rx/FlatMap.h"
#include "platform/rx/FlatMapFirst.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Just.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Single.h"
#include "platform/rx/TestScheduler.h"
#include "platform/rx/Unit.h"
#include "platform/rx/Wait.h"
#include "tests/platform/rx/RxTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace orvo::platform::rx {
namespace {

using namespace std::chrono_literals;
using recorded::completed;
using recorded::next;
using ::testing::ElementsAre;

using Script = std::vector<Recorded<Event<int>>>;

// Gives the same pointer on each call, so an error that came through an operator can be compared
// with it.
std::exception_ptr failure() {
    static const auto error = test::testError();
    return error;
}

// The outer source emits 1 at 210ms and 2 at 230ms and completes at 300ms; each element n
// maps to a cold inner stream emitting 10n after 5ms and 100n after 25ms, then completing
// at 30ms.
struct FlattenCase {
    const char* name;
    std::vector<Recorded<Event<int>>> expected;
};

// flattenOperator is given the selector and returns the operator to apply to the outer source.
template <typename Flatten>
std::vector<Recorded<Event<int>>> flatten(Flatten flattenOperator) {
    auto scheduler = std::make_shared<TestScheduler>();
    auto outer = scheduler->createHotObservable(
        Script{next(210ms, 1), next(230ms, 2), completed<int>(300ms)});
    // Cold times count from each subscription: the stream for 1 starts at 210ms and emits at 215ms
    // and 235ms, the one for 2 starts at 230ms and emits at 235ms and 255ms.
    auto inner = [scheduler](int n) {
        return Observable<int>(scheduler->createColdObservable(
            Script{next(5ms, 10 * n), next(25ms, 100 * n), completed<int>(30ms)}));
    };
    return scheduler->start([&] { return outer | flattenOperator(inner); }).events();
}

TEST(FlatteningOperators, FollowInnerStreamsAsTheirNamesSay) {
    // Both inner streams emit at 235ms, and the older one's 100 is expected before 20. The result
    // completes at 300ms with the outer stream, as the inner ones end by 260ms.
    auto merged = flatten([](auto inner) { return flatMap(inner); });
    EXPECT_EQ(merged, (Script{next(215ms, 10), next(235ms, 100), next(235ms, 20),
                              next(255ms, 200), completed<int>(300ms)}))
        << "flatMap merges every inner stream";

    // 2 arrives at 230ms and drops the first inner stream 5ms before its 100.
    auto latest = flatten([](auto inner) { return flatMapLatest(inner); });
    EXPECT_EQ(latest,
              (Script{next(215ms, 10), next(235ms, 20), next(255ms, 200), completed<int>(300ms)}))
        << "flatMapLatest drops the older inner stream";

    // The first inner stream runs until 240ms, so 2 at 230ms is ignored and is not taken up later.
    auto first = flatten([](auto inner) { return flatMapFirst(inner); });
    EXPECT_EQ(first, (Script{next(215ms, 10), next(235ms, 100), completed<int>(300ms)}))
        << "flatMapFirst ignores elements while an inner stream runs";
}

TEST(FlatteningOperators, CompleteOnlyAfterTheRunningInnerStream) {
    auto run = [](auto op) {
        auto scheduler = std::make_shared<TestScheduler>();
        auto outer = scheduler->createHotObservable(Script{next(210ms, 1), completed<int>(220ms)});
        auto inner = scheduler->createColdObservable(Script{next(50ms, 5), completed<int>(60ms)});
        return scheduler->start([&] { return outer | op([inner](int) { return inner; }); })
            .events();
    };
    // The inner stream starts at 210ms, so it emits at 260ms and ends at 270ms, 50ms after the
    // outer stream completed.
    const Script expected{next(260ms, 5), completed<int>(270ms)};
    EXPECT_EQ(run([](auto f) { return flatMap(f); }), expected) << "flatMap";
    EXPECT_EQ(run([](auto f) { return flatMapLatest(f); }), expected) << "flatMapLatest";
    EXPECT_EQ(run([](auto f) { return flatMapFirst(f); }), expected) << "flatMapFirst";
}

TEST(FlatMapLatest, RunsTheSelectorBeforeDisposingThePreviousInnerStream) {
    PublishSubject<int> outer;
    std::vector<std::string> log;
    auto switched = outer.asObservable() | flatMapLatest([&](int n) {
                        log.push_back("select " + std::to_string(n));
                        // This inner stream neither emits nor completes, so only the switch to the
                        // next one or the end of the subscription disposes it.
                        return Observable<int>::create([&log, n](Observer<int>) {
                            log.push_back("subscribe " + std::to_string(n));
                            return Disposables::create(
                                [&log, n] { log.push_back("dispose " + std::to_string(n)); });
                        });
                    });
    auto subscription = switched.subscribe([](int) {});
    outer.onNext(1);
    outer.onNext(2);
    EXPECT_THAT(log,
                ElementsAre("select 1", "subscribe 1", "select 2", "dispose 1", "subscribe 2"));
}

TEST(FlatteningOperators, AcceptSinglesAsInnerStreams) {
    auto doubled = just(4) | flatMap([](int n) { return Single<int>::just(n * 2); });
    EXPECT_EQ(elements(collect(doubled)), std::vector<int>{8});
}

TEST(FlatteningOperators, AnErrorOfAnInnerStreamOrTheSelectorEndsTheStream) {
    const auto innerFailed =
        collect(just(1) | flatMapLatest([](int) { return rx::error<int>(failure()); }));
    ASSERT_EQ(innerFailed.size(), 1U);
    EXPECT_EQ(innerFailed.front().error(), failure());

    // The return type is spelled out because a body that only throws would be deduced as void.
    const auto selectorThrew = collect(just(1) | flatMap([](int) -> Observable<int> {
                                           throw std::runtime_error("selector");
                                       }));
    ASSERT_EQ(selectorThrew.size(), 1U);
    EXPECT_TRUE(selectorThrew.front().isError());
}

// Source elements do not pass on their own: 1 at 220ms comes out at 230ms and 240ms, 2 at 250ms
// only at 260ms. The trigger at 210ms has nothing to emit yet.
TEST(Wait, ReemitsTheLatestElementOnEachTriggerAfterIt) {
    auto scheduler = std::make_shared<TestScheduler>();
    auto source = scheduler->createHotObservable(Script{next(220ms, 1), next(250ms, 2)});
    auto trigger = scheduler->createHotObservable(std::vector<Recorded<Event<Unit>>>{
        next(210ms, Unit{}), next(230ms, Unit{}), next(240ms, Unit{}), next(260ms, Unit{})});
    auto observer = scheduler->start([&] { return source | wait(trigger); });
    EXPECT_EQ(observer.events(), (Script{next(230ms, 1), next(240ms, 1), next(260ms, 2)}));
}

TEST(Catch, ContinuesWithTheFallbackStream) {
    std::exception_ptr seen;
    // The handler receives the source's own exception, and the completion of the stream it returns
    // completes the result.
    auto recovered = rx::error<int>(failure()) | catchError([&](std::exception_ptr error) {
                         seen = error;
                         return just(9);
                     });
    const auto events = collect(recovered);
    EXPECT_EQ(elements(events), std::vector<int>{9});
    EXPECT_TRUE(events.back().isCompleted());
    EXPECT_EQ(seen, failure());
}

TEST(Catch, CatchAndReturnEmitsTheValueThenCompletes) {
    PublishSubject<int> subject;
    std::vector<std::string> log;
    // The null error handler is not reached, as the error becomes the value 0 and a completion.
    auto subscription = (subject.asObservable() | catchAndReturn(0))
                            .subscribe([&](int v) { log.push_back(std::to_string(v)); }, nullptr,
                                       [&] { log.push_back("completed"); });
    subject.onNext(1);
    subject.onError(failure());
    EXPECT_THAT(log, ElementsAre("1", "0", "completed"));
}

TEST(Catch, AHandlerThatThrowsEndsTheStreamWithItsError) {
    auto rethrown =
        rx::error<int>(failure()) | catchError([](std::exception_ptr) -> Observable<int> {
            throw std::logic_error("handler");
        });
    const auto events = collect(rethrown);
    ASSERT_EQ(events.size(), 1U);
    // Rethrowing shows the type: the handler's logic_error has taken the place of the failure it
    // was given.
    EXPECT_THROW(std::rethrow_exception(events.front().error()), std::logic_error);
}

} // namespace
} // namespace orvo::platform::rx
