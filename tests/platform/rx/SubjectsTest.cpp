/*
 * Pins down what subjects and relays deliver, to whom and in what order. Most tests write the
 * deliveries of several subscribers into one Log, so a single expected list checks both the
 * content and the interleaving. The later subject tests emit, complete or subscribe from inside a
 * handler, or emit from a second thread, and expect such events to wait until the current one has
 * reached its subscribers. The relay test shows that values pass while the end of a source is
 * ignored.
 */
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/PublishRelay.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/ReplaySubject.h"
#include "tests/platform/rx/RxTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orvo::platform::rx {
namespace {

using ::testing::ElementsAre;

// One list shared by all observers of a test, in order of arrival. The observers point back to
// this Log, so it must outlive their subscriptions.
struct Log {
    std::vector<std::string> lines;

    // Prefixes each line with the given name. An error is logged without its text, so tests see
    // that one came, not which.
    Observer<int> observer(const std::string& name) {
        return Observer<int>::make(
            [this, name](int value) { lines.push_back(name + ":" + std::to_string(value)); },
            [this, name](std::exception_ptr) { lines.push_back(name + ":error"); },
            [this, name] { lines.push_back(name + ":completed"); });
    }
};

TEST(PublishSubject, DeliversOnlyWhatComesAfterSubscribing) {
    PublishSubject<int> subject;
    Log log;
    subject.onNext(1);
    auto a = subject.asObservable().subscribe(log.observer("a"));
    subject.onNext(2);
    auto b = subject.asObservable().subscribe(log.observer("b"));
    subject.onNext(3);
    EXPECT_THAT(log.lines, ElementsAre("a:2", "a:3", "b:3"));
}

TEST(Subjects, LateSubscribersSeeWhatTheKindReplays) {
    // After 1, 2 and completion, what does a subscriber that arrives late get?
    struct Case {
        const char* name;
        Observable<int> stream;
        Observer<int> input;
        std::vector<std::string> expected;
    };
    // The table below takes the input and output sides of these three, and both sides act on the
    // same underlying subject.
    PublishSubject<int> publish;
    BehaviorSubject<int> behavior(0);
    ReplaySubject<int> replay;
    const Case cases[] = {
        {"publish", publish.asObservable(), publish.asObserver(), {"late:completed"}},
        {"behavior", behavior.asObservable(), behavior.asObserver(), {"late:completed"}},
        {"replay", replay.asObservable(), replay.asObserver(), {"late:2", "late:completed"}},
    };
    for (const auto& c : cases) {
        Log log;
        // Shares the log with the late subscriber, and its lines come first. For replay the log
        // reads early:1, early:2, early:completed, late:2, late:completed.
        auto early = c.stream.subscribe(log.observer("early"));
        c.input.onNext(1);
        c.input.onNext(2);
        c.input.onCompleted();
        auto late = c.stream.subscribe(log.observer("late"));
        // Takes as many lines from the end as the case expects, which skips the early subscriber's
        // lines: the last two for replay, the last one for publish and behavior.
        const std::vector<std::string> lateLines(
            log.lines.end() - static_cast<long>(c.expected.size()), log.lines.end());
        EXPECT_EQ(lateLines, c.expected) << c.name;
    }
}

TEST(BehaviorSubject, GivesTheCurrentValueAtOnceThenChanges) {
    BehaviorSubject<int> subject(5);
    Log log;
    auto a = subject.asObservable().subscribe(log.observer("a"));
    subject.onNext(6);
    EXPECT_EQ(subject.value(), 6);
    // Joins after the change, so its first value is 6 and the initial 5 is gone.
    auto b = subject.asObservable().subscribe(log.observer("b"));
    EXPECT_THAT(log.lines, ElementsAre("a:5", "a:6", "b:6"));
}

TEST(BehaviorSubject, ValueThrowsTheErrorItEndedWith) {
    BehaviorSubject<int> subject(1);
    subject.onError(std::make_exception_ptr(std::runtime_error("broken")));
    // value() rethrows the stored exception, so a caller must be ready for it once the subject may
    // have failed.
    EXPECT_THROW(subject.value(), std::runtime_error);
}

TEST(BehaviorSubject, ValueAfterCompletionIsTheLastValue) {
    BehaviorSubject<int> subject(1);
    subject.onNext(2);
    subject.onCompleted();
    // Completion leaves value() readable, although a subscriber arriving now would get the
    // completion and no value.
    EXPECT_EQ(subject.value(), 2);
}

TEST(ReplaySubject, StartsEmptyAndReplaysOnlyTheLatest) {
    ReplaySubject<int> subject;
    Log log;
    // Unlike a BehaviorSubject there is no starting value, so this subscriber gets nothing until 1
    // is sent.
    auto early = subject.asObservable().subscribe(log.observer("early"));
    subject.onNext(1);
    subject.onNext(2);
    auto late = subject.asObservable().subscribe(log.observer("late"));
    EXPECT_THAT(log.lines, ElementsAre("early:1", "early:2", "late:2"));
}

TEST(Subjects, ErrorReachesEverySubscriberAndEndsTheSubject) {
    PublishSubject<int> subject;
    Log log;
    auto a = subject.asObservable().subscribe(log.observer("a"));
    auto b = subject.asObservable().subscribe(log.observer("b"));
    subject.onError(test::testError());
    // The error has ended the subject, so this element and the completion after it must leave no
    // line in the log.
    subject.onNext(1);
    subject.onCompleted();
    EXPECT_THAT(log.lines, ElementsAre("a:error", "b:error"));
    EXPECT_FALSE(subject.hasObservers());
}

TEST(Subjects, ReentrantEmissionIsDeliveredAfterTheCurrentOneReachedEveryone) {
    // "a" reacts to 1 by emitting 2. Every subscriber must see 1 before 2, including "b",
    // which comes after "a" in delivery order.
    PublishSubject<int> subject;
    Log log;
    // Subscribed before b, so a is served first. Its end line shows whether the nested onNext
    // returned before 2 was delivered.
    auto a = subject.asObservable().subscribe([&](int value) {
        log.lines.push_back("a:" + std::to_string(value));
        if (value == 1)
            subject.onNext(2);
        log.lines.push_back("a:end" + std::to_string(value));
    });
    auto b = subject.asObservable().subscribe(log.observer("b"));
    subject.onNext(1);
    // The nested call only queues 2. So a finishes with 1, b gets 1, and then the queue is worked
    // off in the same order, a before b.
    EXPECT_THAT(log.lines, ElementsAre("a:1", "a:end1", "b:1", "a:2", "a:end2", "b:2"));
}

TEST(Subjects, ReentrantCompletionWaitsForTheCurrentElement) {
    PublishSubject<int> subject;
    Log log;
    auto a = subject.asObservable().subscribe([&](int value) {
        log.lines.push_back("a:" + std::to_string(value));
        // Queued behind 1 in the same way, so b still gets its 1 before the completion. There is
        // no completed line for a because it subscribed with an element handler alone.
        subject.onCompleted();
    });
    auto b = subject.asObservable().subscribe(log.observer("b"));
    subject.onNext(1);
    EXPECT_THAT(log.lines, ElementsAre("a:1", "b:1", "b:completed"));
}

TEST(BehaviorSubject, SubscriberAddedDuringADeliveryGetsTheNewestValueOnce) {
    BehaviorSubject<int> subject(0);
    Log log;
    // Lives outside the handler, because a handle local to the handler would end the subscription
    // on return.
    Disposable late;
    auto a = subject.asObservable().subscribe([&](int value) {
        // The handler also runs for the initial 0 and the queued 2; the test for 1 keeps it from
        // emitting and subscribing again then.
        if (value == 1) {
            subject.onNext(2); // queued behind 1
            late = subject.asObservable().subscribe(log.observer("late"));
        }
    });
    subject.onNext(1);
    // When late subscribes, 1 is being delivered and 2 is queued. It must not get the 1 in
    // progress, nor 2 twice, once as the current value and again from the queue.
    EXPECT_THAT(log.lines, ElementsAre("late:2"));
}

TEST(Subjects, EmissionsFromAnotherThreadDuringADeliveryKeepOneOrder) {
    // While the main thread delivers 1, another thread emits 2: it is queued and delivered
    // by the delivering thread after 1, so the handler is never entered twice at once.
    PublishSubject<int> subject;
    std::vector<int> seen;
    int inside = 0;
    int maxInside = 0;
    auto subscription = subject.asObservable().subscribe([&](int value) {
        // Stays at 1 while calls follow each other; a nested or parallel call would raise it to 2.
        // Plain ints are enough as long as the delivering thread alone enters the handler.
        maxInside = std::max(maxInside, ++inside);
        seen.push_back(value);
        if (value == 1) {
            std::thread other([&] { subject.onNext(2); });
            // Joining inside the handler would deadlock if onNext on the other thread waited for
            // this delivery to end. It also makes sure 2 is queued before the handler returns.
            other.join();
        }
        --inside;
    });
    subject.onNext(1);
    EXPECT_THAT(seen, ElementsAre(1, 2));
    EXPECT_EQ(maxInside, 1);
}

TEST(Relays, AcceptValuesAndNeverEnd) {
    PublishRelay<int> publish;
    BehaviorRelay<int> behavior(3);
    Log log;
    auto p = publish.asObservable().subscribe(log.observer("p"));
    auto b = behavior.asObservable().subscribe(log.observer("b"));
    publish.accept(1);
    behavior.accept(4);
    // Bound as an input, a relay passes elements on and ignores the end of the source.
    auto input = behavior.asObserver();
    input.onNext(5);
    // Neither this nor the error below reaches b, and the relay still accepts 6 afterwards.
    input.onCompleted();
    input.onError(test::testError());
    behavior.accept(6);
    EXPECT_EQ(behavior.value(), 6);
    // The leading b:3 is the value handed over on subscribing; the publish relay has no such
    // value, so p starts with its first accept.
    EXPECT_THAT(log.lines, ElementsAre("b:3", "p:1", "b:4", "b:5", "b:6"));
}

TEST(Subjects, CopiesShareOneSubject) {
    PublishSubject<int> subject;
    // The copy refers to the same state, so an element sent through it reaches those who
    // subscribed through the original.
    PublishSubject<int> copy = subject;
    std::vector<int> seen;
    auto subscription = subject.asObservable().subscribe([&](int value) { seen.push_back(value); });
    copy.onNext(9);
    EXPECT_THAT(seen, ElementsAre(9));
}

} // namespace
} // namespace orvo::platform::rx
