/*
 * Checks the contract of streams: each subscription starts the source anew, a terminal event
 * closes delivery, and disposing or dropping the handle stops it at once, even from inside a
 * handler. The creation operators and the narrower Single, Maybe and Completable are held to the
 * same contract. Sources either run inside subscribe() or are driven by hand through a
 * PublishSubject, so results can be compared without waiting. Handles stay in named variables,
 * since a dropped handle would end its subscription early.
 */
#include "platform/rx/Completable.h"
#include "platform/rx/Deferred.h"
#include "platform/rx/Empty.h"
#include "platform/rx/ErrorObservable.h"
#include "platform/rx/Just.h"
#include "platform/rx/Maybe.h"
#include "platform/rx/Never.h"
#include "platform/rx/Observable.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Single.h"
#include "platform/rx/Unit.h"
#include "tests/platform/rx/RxTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvo::platform::rx {
namespace {

using ::testing::ElementsAre;

// Every event a subscriber saw, as text, for order checks.
struct Log {
    // Elements and terminal events share one list, so a single comparison covers both what arrived
    // and in which order.
    std::vector<std::string> lines;

    // The name goes in front of each line, so several observers can write to one log and still be
    // told apart. T has to be a type that std::to_string accepts. The observer points back to this
    // log, which therefore has to outlive it.
    template <typename T>
    Observer<T> observer(const std::string& name = "") {
        return Observer<T>::make(
            [this, name](const T& value) {
                lines.push_back(name + "next " + std::to_string(value));
            },
            [this, name](std::exception_ptr) { lines.push_back(name + "error"); },
            [this, name] { lines.push_back(name + "completed"); });
    }
};

TEST(Observable, CreateRunsTheSubscribeFunctionForEachSubscription) {
    int subscriptions = 0;
    auto source = Observable<int>::create([&](Observer<int> o) {
        ++subscriptions;
        // The element is the running count, so the log shows which run served which subscriber: 1
        // for the first, 2 for the second.
        o.onNext(subscriptions);
        return Disposable();
    });
    Log log;
    auto first = source.subscribe(log.observer<int>());
    auto second = source.subscribe(log.observer<int>());
    EXPECT_EQ(subscriptions, 2);
    EXPECT_THAT(log.lines, ElementsAre("next 1", "next 2"));
}

TEST(Observable, NothingIsDeliveredAfterTheTerminalEvent) {
    auto source = Observable<int>::create([](Observer<int> o) {
        o.onNext(1);
        o.onCompleted();
        // The source keeps sending after its completion. The stream has to drop these three calls
        // itself, whatever the source does.
        o.onNext(2);
        o.onError(test::testError());
        o.onCompleted();
        return Disposable();
    });
    Log log;
    auto subscription = source.subscribe(log.observer<int>());
    EXPECT_THAT(log.lines, ElementsAre("next 1", "completed"));
}

TEST(Observable, TerminationEndsTheUpstreamSubscription) {
    PublishSubject<int> subject;
    bool ended = false;
    auto source = Observable<int>::create([&](Observer<int> o) {
        auto inner = subject.asObservable().subscribe(o);
        // The cleanup function has to own the inner subscription. Left as a local, it would end as
        // soon as this function returned, and the subject's completion would not get through.
        auto held = std::make_shared<Disposable>(std::move(inner));
        return Disposables::create([&ended, held] {
            ended = true;
            held->dispose();
        });
    });
    Log log;
    auto subscription = source.subscribe(log.observer<int>());
    // The outer handle is still alive at the check below, so only the completion can have run the
    // cleanup.
    subject.onCompleted();
    EXPECT_TRUE(ended);
}

TEST(Observable, DisposalEndsDeliveryAtOnce) {
    PublishSubject<int> subject;
    Log log;
    auto subscription = subject.asObservable().subscribe(log.observer<int>());
    subject.onNext(1);
    subscription.dispose();
    subject.onNext(2);
    subject.onCompleted();
    EXPECT_THAT(log.lines, ElementsAre("next 1"));
    // Disposal also takes the observer off the subject's list, so the subject does not hold on to
    // ended subscriptions.
    EXPECT_FALSE(subject.hasObservers());
}

TEST(Observable, DisposalFromInsideOnNextEndsDeliveryAtOnce) {
    PublishSubject<int> subject;
    std::vector<int> first;
    std::vector<int> second;
    // The first handler needs the second handle before that subscription exists, so both share a
    // slot that is filled in afterwards.
    auto secondHandle = std::make_shared<Disposable>();
    // The first subscriber ends the second one while handling 1: the second, although it was
    // subscribed when 1 was emitted, must not receive it.
    auto firstHandle = subject.asObservable().subscribe([&, secondHandle](int value) {
        first.push_back(value);
        // This runs again for the 2, so disposing a handle that has already ended has to do
        // nothing.
        secondHandle->dispose();
    });
    *secondHandle = subject.asObservable().subscribe([&](int value) { second.push_back(value); });
    subject.onNext(1);
    subject.onNext(2);
    EXPECT_THAT(first, ElementsAre(1, 2));
    EXPECT_TRUE(second.empty());
}

TEST(Observable, DisposalOfItselfFromInsideOnNextEndsDeliveryAtOnce) {
    PublishSubject<int> subject;
    std::vector<int> seen;
    std::vector<int> others;
    // The handler captures the slot that will hold its own handle, which is how it can end itself
    // while it runs.
    auto handle = std::make_shared<Disposable>();
    *handle = subject.asObservable().subscribe([&, handle](int value) {
        seen.push_back(value);
        handle->dispose();
        // Sent from inside the delivery of 1, the 11 waits until the 1 has reached the other
        // subscriber too, which gives 1, 11, 2 there. This handler is already disposed and sees
        // neither 11 nor 2.
        subject.onNext(value + 10);
    });
    auto other = subject.asObservable().subscribe([&](int value) { others.push_back(value); });
    subject.onNext(1);
    subject.onNext(2);
    EXPECT_THAT(seen, ElementsAre(1));
    EXPECT_THAT(others, ElementsAre(1, 11, 2));
}

TEST(Observable, DroppingTheHandleEndsTheSubscription) {
    PublishSubject<int> subject;
    std::vector<int> seen;
    {
        auto subscription =
            subject.asObservable().subscribe([&](int value) { seen.push_back(value); });
        subject.onNext(1);
    }
    // The handle went out of scope with the block above and ended the subscription, so this
    // element has no receiver.
    subject.onNext(2);
    EXPECT_THAT(seen, ElementsAre(1));
}

TEST(Observable, DefaultConstructedStreamNeverEmits) {
    Log log;
    // A stream without a source stays silent: it does not even complete or fail, and subscribing
    // to it is allowed.
    auto subscription = Observable<int>().subscribe(log.observer<int>());
    EXPECT_TRUE(log.lines.empty());
}

TEST(CreationOperators, EmitWhatTheirNameSays) {
    struct Case {
        const char* name;
        Observable<int> source;
        std::vector<std::string> expected;
    };
    // This local name hides the rx::error function, which is why the table below calls that one
    // with its namespace.
    const auto error = test::testError();
    // The last row makes the factory throw. The exception has to arrive as an error event and not
    // escape from subscribe(), which would end the test.
    const Case cases[] = {
        {"just", just(7), {"next 7", "completed"}},
        {"empty", empty<int>(), {"completed"}},
        {"never", never<int>(), {}},
        {"error", rx::error<int>(error), {"error"}},
        {"deferred", deferred([] { return just(3); }), {"next 3", "completed"}},
        {"deferred factory throws",
         deferred([]() -> Observable<int> { throw std::runtime_error("no"); }), {"error"}},
    };
    for (const auto& c : cases) {
        Log log;
        // The sources that emit do so inside this call, so the log is complete when it returns.
        // For "never" the list is still empty at that point.
        auto subscription = c.source.subscribe(log.observer<int>());
        EXPECT_EQ(log.lines, c.expected) << c.name;
    }
}

TEST(CreationOperators, DeferredBuildsTheStreamAtEachSubscription) {
    int built = 0;
    auto source = deferred([&] { return just(++built); });
    // Building the deferred stream must not call the factory; only the two subscriptions below do,
    // and they receive 1 and 2.
    EXPECT_EQ(built, 0);
    std::vector<int> seen;
    auto first = source.subscribe([&](int value) { seen.push_back(value); });
    auto second = source.subscribe([&](int value) { seen.push_back(value); });
    EXPECT_THAT(seen, ElementsAre(1, 2));
}

TEST(Single, DeliversOneValueOrOneError) {
    std::optional<int> value;
    std::exception_ptr failure;
    auto success = Single<int>::just(4).subscribe([&](int v) { value = v; },
                                                  [&](std::exception_ptr e) { failure = e; });
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(failure);

    const auto error = test::testError();
    // Adding 100 makes a wrong call visible: any value delivered here would replace the 4 that the
    // first subscription left behind.
    auto failed = Single<int>::error(error).subscribe([&](int v) { value = v + 100; },
                                                      [&](std::exception_ptr e) { failure = e; });
    EXPECT_EQ(value, 4);
    // Exception pointers compare by identity, so this asks for the very same error object and not
    // just an equal message.
    EXPECT_EQ(failure, error);
}

TEST(Single, EachSubscriptionPerformsTheOperationAnew) {
    int performed = 0;
    auto single = Single<int>::create([&](SingleObserver<int> observer) {
        // The count rises inside the operation, so a result kept from the first subscription and
        // handed to the second would leave it at 1.
        observer.success(++performed);
        return Disposable();
    });
    auto first = single.subscribe([](int) {});
    auto second = single.subscribe([](int) {});
    EXPECT_EQ(performed, 2);
}

TEST(Single, DisposingBeforeTheResultDeliversNothingAndCancels) {
    // Keeping the observer outside the operation lets the test send a result after the
    // subscription has ended.
    std::optional<SingleObserver<int>> pending;
    bool cancelled = false;
    auto single = Single<int>::create([&](SingleObserver<int> observer) {
        pending = observer;
        return Disposables::create([&] { cancelled = true; });
    });
    bool delivered = false;
    auto subscription = single.subscribe([&](int) { delivered = true; },
                                         [&](std::exception_ptr) { delivered = true; });
    subscription.dispose();
    EXPECT_TRUE(cancelled);
    // Cancelling does not take the observer away from the operation, so a late success or failure
    // can still be sent and has to be ignored.
    pending->success(1);
    pending->failure(test::testError());
    EXPECT_FALSE(delivered);
}

TEST(Maybe, TellsSuccessFromEmptyCompletion) {
    struct Case {
        const char* name;
        Maybe<int> maybe;
        std::string expected;
    };
    const Case cases[] = {
        {"success", Maybe<int>::just(2), "success 2"},
        {"empty", Maybe<int>::empty(), "completed"},
        {"error", Maybe<int>::error(test::testError()), "error"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        auto subscription = c.maybe.subscribe(
            [&](int v) { lines.push_back("success " + std::to_string(v)); },
            [&](std::exception_ptr) { lines.push_back("error"); },
            [&] { lines.push_back("completed"); });
        // Exactly one line is expected, so a success followed by a completion would fail. That
        // keeps a value apart from an empty ending.
        EXPECT_THAT(lines, ElementsAre(c.expected)) << c.name;
    }
}

TEST(Completable, CompletesOrFailsWithoutAValue) {
    int completed = 0;
    int failed = 0;
    // Completable's handlers are completion and error, in that order. There is none for a value.
    auto ok =
        Completable::empty().subscribe([&] { ++completed; }, [&](std::exception_ptr) { ++failed; });
    auto bad = Completable::error(test::testError())
                   .subscribe([&] { ++completed; }, [&](std::exception_ptr) { ++failed; });
    // Both subscriptions share the counters, so an outcome reported twice would show up as 2.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 1);
}

TEST(Completable, FromASingleIgnoresTheValue) {
    std::vector<std::string> lines;
    // The single carries a Unit element. The conversion has to swallow it and pass on only the
    // completion, or "next" would appear in the log.
    auto completable = Completable::fromObservable(Single<Unit>::just(Unit{}).asObservable());
    auto subscription =
        completable.asObservable().subscribe([&](Unit) { lines.push_back("next"); },
                                             [&](std::exception_ptr) { lines.push_back("error"); },
                                             [&] { lines.push_back("completed"); });
    EXPECT_THAT(lines, ElementsAre("completed"));
}

} // namespace
} // namespace orvo::platform::rx
