/*
 * Checks pipe(), which gives a connected output stream and input, along with the helpers
 * lastValue(), track() and the dummy observer. A plain pipe delivers on the sending thread before
 * the outermost send returns, but an event sent from inside a running delivery waits for that
 * delivery to end. A pipe made with a value also remembers the current one, and a pipe made with a
 * scheduler delivers only when that scheduler runs.
 */
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/Just.h"
#include "platform/rx/LastValue.h"
#include "platform/rx/Never.h"
#include "platform/rx/Pipe.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/ReplaySubject.h"
#include "platform/rx/Share.h"
#include "platform/rx/TestScheduler.h"
#include "platform/rx/Track.h"
#include "platform/rx/Unit.h"
#include "tests/platform/rx/RxTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvo::platform::rx {
namespace {

using ::testing::ElementsAre;

TEST(Pipe, WhatIsSentToTheInputComesOutOfTheOutput) {
    auto [output, input] = pipe<int>();
    std::vector<int> seen;
    auto subscription = output.subscribe([&](int v) { seen.push_back(v); });
    input.onNext(1);
    input.onNext(2);
    EXPECT_THAT(seen, ElementsAre(1, 2));
}

TEST(Pipe, AnEventSentWhileDeliveringWaitsForTheRunningDeliveryToEnd) {
    auto [first, firstInput] = pipe<int>();
    auto [second, secondInput] = pipe<int>();
    std::vector<std::string> log;
    // The handler gets its own copy of the second input, and both copies feed the same output.
    auto a = first.subscribe([&, sendTo = secondInput](int v) {
        log.push_back("first " + std::to_string(v) + " begins");
        // The target is a different pipe, yet the 10 is held back until this handler has ended. It
        // still arrives before the outermost send returns, so "send returned" comes last.
        sendTo.onNext(v * 10);
        log.push_back("first " + std::to_string(v) + " ends");
    });
    auto b = second.subscribe([&](int v) { log.push_back("second " + std::to_string(v)); });
    firstInput.onNext(1);
    log.push_back("send returned");
    EXPECT_THAT(log, ElementsAre("first 1 begins", "first 1 ends", "second 10", "send returned"));
}

TEST(Pipe, DeliversOnTheSendingThread) {
    auto [output, input] = pipe<int>();
    std::thread::id deliveredOn;
    auto subscription = output.subscribe([&](int) { deliveredOn = std::this_thread::get_id(); });
    std::thread::id sender;
    std::thread other([&, sendTo = input] {
        sender = std::this_thread::get_id();
        sendTo.onNext(1);
    });
    // Both thread ids are written on the other thread. The join orders those writes before the
    // comparison.
    other.join();
    EXPECT_EQ(deliveredOn, sender);
}

TEST(Pipe, WithAValueStartsWithItAndKeepsTheCurrentOne) {
    auto [output, input] = pipe(std::string("initial"));
    // lastValue() takes a fresh look at each use, so the same output gives "initial" now and
    // "changed" after the next send.
    EXPECT_EQ(output | lastValue(), std::string("initial"));
    input.onNext("changed");
    EXPECT_EQ(output | lastValue(), std::string("changed"));
}

TEST(Pipe, OnAnotherSchedulerDeliversThroughIt) {
    auto scheduler = std::make_shared<TestScheduler>();
    auto [output, input] = pipe<int>(scheduler);
    std::vector<int> seen;
    auto subscription = output.subscribe([&](int v) { seen.push_back(v); });
    input.onNext(3);
    EXPECT_TRUE(seen.empty());
    // Advancing by zero runs what is already due without moving the clock.
    scheduler->advanceBy(std::chrono::milliseconds(0));
    EXPECT_THAT(seen, ElementsAre(3));
}

TEST(LastValue, ReadsWhatAStreamDeliversSynchronously) {
    BehaviorSubject<int> behavior(4);
    PublishSubject<int> publish;
    ReplaySubject<int> replay;
    // The 6 is sent before anyone subscribes, so only the replay can deliver it later.
    replay.onNext(6);
    PublishSubject<int> source;
    auto shared = source.asObservable() | share(ShareReplay::latest, ShareScope::permanent);
    // The source keeps nothing for later subscribers, so the shared stream has to be connected
    // before the 8 is sent. Otherwise it would have nothing to replay.
    auto keepConnected = shared.subscribe([](int) {});
    source.onNext(8);
    struct Case {
        const char* name;
        Observable<int> stream;
        std::optional<int> expected;
    };
    // Rows without an expected value deliver nothing during the subscription. lastValue() has to
    // return empty for them and not wait for an element.
    const Case cases[] = {
        {"subject with a current value", behavior.asObservable(), 4},
        {"plain subject", publish.asObservable(), std::nullopt},
        {"replay subject", replay.asObservable(), 6},
        {"replaying shared stream", shared, 8},
        {"stream that never emits", never<int>(), std::nullopt},
        {"cold stream", just(2), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.stream | lastValue(), c.expected) << c.name;
    EXPECT_FALSE(publish.hasObservers()) << "the subscription ends at once";
}

TEST(Track, SignalsAfterEachElementHasBeenDelivered) {
    PublishSubject<int> subject;
    PublishSubject<Unit> updated;
    std::vector<std::string> log;
    auto tracking = updated.asObservable().subscribe([&](Unit) { log.push_back("tracked"); });
    // The signal comes after the subscriber's own handler has run, so whoever listens to it finds
    // the element already applied.
    auto subscription =
        (subject.asObservable() | track(updated.asObserver()))
            .subscribe([&](int v) { log.push_back("applied " + std::to_string(v)); }, nullptr,
                       [&] { log.push_back("completed"); });
    subject.onNext(1);
    subject.onNext(2);
    // Completion is not an element, so no "tracked" follows it in the log.
    subject.onCompleted();
    EXPECT_THAT(log,
                ElementsAre("applied 1", "tracked", "applied 2", "tracked", "completed"));
}

TEST(Observer, DummyIgnoresEverything) {
    auto dummy = Observer<int>::dummy();
    dummy.onNext(1);
    dummy.onError(test::testError());
    dummy.onCompleted();
    // The dummy has already seen an error and a completion, and it can still be handed to a new
    // subscription.
    auto subscription = just(1).subscribe(dummy);
    // There is no result to compare; the test passes if none of the calls above throws.
    SUCCEED();
}

} // namespace
} // namespace orvo::platform::rx
