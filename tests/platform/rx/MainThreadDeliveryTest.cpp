/*
 * Checks how events reach the main thread by two routes: observeOnMainNow() forwards at once when
 * it is on the main thread with nothing waiting, while observeOn() with MainThreadScheduler defers
 * even there. Deferred events wait until a test drains the main queue by hand with runMainQueue(),
 * so the log can be compared before and after delivery. Background senders are joined before the
 * drain, so everything they sent is already queued. The test bodies themselves have to run on the
 * main thread.
 */
#include "platform/rx/MainThreadScheduler.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/ObserveOnMainNow.h"
#include "platform/rx/PublishSubject.h"
#include "platform/async/AsyncConventions.h"
#include "tests/platform/rx/RxTestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace orvo::platform::rx {
namespace {

using ::testing::ElementsAre;

// Runs what has been queued to the main thread so far, as its event loop would.
void runMainQueue() {
    // Posted events are delivered first, then whatever else is pending for this thread. Both calls
    // act on the calling thread, so this has to be called from the main one.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The join means that all sends are over when this returns, so the caller can read results without
// a lock. The work must not wait for the main queue, because the main thread is blocked here and
// cannot drain it.
void onOtherThread(const std::function<void()>& work) {
    std::thread other(work);
    other.join();
}

// Records each element with whether it arrived on the main thread.
struct MainThreadLog {
    std::vector<std::string> lines;
    // The handlers keep a pointer to this log, so it has to outlive the subscription. The tests
    // declare the log before the handle, which destroys them in the right order.
    Disposable subscribe(const Observable<int>& stream) {
        return stream.subscribe(
            [this](int v) {
                // The suffix puts the thread into the compared text, so a 1 delivered elsewhere
                // reads "1 off main" and fails the same check as a wrong order would.
                lines.push_back(std::to_string(v) + (isMainThread() ? "" : " off main"));
            },
            [this](std::exception_ptr) { lines.push_back("error"); },
            [this] {
                lines.push_back(std::string("completed") + (isMainThread() ? "" : " off main"));
            });
    }
};

TEST(ObserveOnMainNow, AnEventSentOnTheMainThreadWithNothingQueuedArrivesBeforeTheSendReturns) {
    PublishSubject<int> subject;
    MainThreadLog log;
    auto subscription = log.subscribe(subject.asObservable() | observeOnMainNow());
    subject.onNext(1);
    // There is no drain before this check, so only a delivery made inside onNext() can satisfy it.
    EXPECT_THAT(log.lines, ElementsAre("1"));
}

TEST(ObserveOnMainNow, EventsFromAnotherThreadArriveLaterOnTheMainThreadInOrder) {
    PublishSubject<int> subject;
    MainThreadLog log;
    auto subscription = log.subscribe(subject.asObservable() | observeOnMainNow());
    onOtherThread([&] {
        subject.onNext(1);
        subject.onNext(2);
        subject.onCompleted();
    });
    // The other thread has finished sending, yet nothing may arrive until the main thread drains
    // its queue.
    EXPECT_TRUE(log.lines.empty());
    runMainQueue();
    EXPECT_THAT(log.lines, ElementsAre("1", "2", "completed"));
}

TEST(ObserveOnMainNow, AMainThreadEventQueuesBehindOnesStillWaiting) {
    // Three values from a background thread, then one on the main thread before the main
    // queue has run: all four arrive in emission order, the fourth one asynchronously.
    PublishSubject<int> subject;
    MainThreadLog log;
    auto subscription = log.subscribe(subject.asObservable() | observeOnMainNow());
    onOtherThread([&] {
        subject.onNext(1);
        subject.onNext(2);
        subject.onNext(3);
    });
    // Being on the main thread is not enough for a direct delivery here: forwarding the 4 now
    // would put it ahead of the waiting 1, 2 and 3.
    subject.onNext(4);
    EXPECT_TRUE(log.lines.empty());
    runMainQueue();
    EXPECT_THAT(log.lines, ElementsAre("1", "2", "3", "4"));
    subject.onNext(5);
    EXPECT_THAT(log.lines, ElementsAre("1", "2", "3", "4", "5"))
        << "synchronous again once drained";
}

TEST(ObserveOnMainNow, AnEventCausedByAQueuedOneIsDeliveredAtOnceWhenNothingElseWaits) {
    PublishSubject<int> subject;
    std::vector<int> seen;
    auto subscription = (subject.asObservable() | observeOnMainNow()).subscribe([&](int v) {
        seen.push_back(v);
        if (v == 1) {
            subject.onNext(2);
            seen.push_back(-2); // marks the point where the send returned
        }
    });
    onOtherThread([&] { subject.onNext(1); });
    runMainQueue();
    // The queued 1 no longer counts as waiting while it is handled, so the 2 it causes on the
    // main thread is forwarded before that send returns.
    EXPECT_THAT(seen, ElementsAre(1, 2, -2));
}

TEST(ObserveOnMainNow, EventsQueuedForADisposedSubscriptionAreDropped) {
    PublishSubject<int> subject;
    MainThreadLog log;
    auto subscription = log.subscribe(subject.asObservable() | observeOnMainNow());
    onOtherThread([&] { subject.onNext(1); });
    // The 1 is already on its way when the handle is disposed, so disposal has to stop queued
    // events as well as future ones.
    subscription.dispose();
    runMainQueue();
    EXPECT_TRUE(log.lines.empty());
}

TEST(ObserveOnMainNow, KeepsEachThreadsOrderUnderLoad) {
    constexpr int perThread = 200;
    PublishSubject<int> subject;
    std::vector<int> seen;
    bool allOnMain = true;
    auto subscription = (subject.asObservable() | observeOnMainNow()).subscribe([&](int v) {
        // The flag and the vector need no lock, because the handler is expected to run only while
        // the main thread drains the queue.
        allOnMain = allOnMain && isMainThread();
        seen.push_back(v);
    });
    // The first thread sends 0 to 199 and the second 1000 to 1199, so a value tells which thread
    // it came from.
    std::thread first([&] {
        for (int i = 0; i < perThread; ++i)
            subject.onNext(i);
    });
    std::thread second([&] {
        for (int i = 0; i < perThread; ++i)
            subject.onNext(1000 + i);
    });
    first.join();
    second.join();
    runMainQueue();
    // Both threads together send 400 events. A smaller or larger total means that events were lost
    // or repeated, and the order checks below would then say little.
    ASSERT_EQ(seen.size(), 2U * perThread);
    EXPECT_TRUE(allOnMain);
    std::vector<int> fromFirst;
    std::vector<int> fromSecond;
    for (int v : seen)
        (v < 1000 ? fromFirst : fromSecond).push_back(v);
    // Only the order within one thread is fixed. How the two sequences interleave depends on how
    // the threads happened to run.
    EXPECT_TRUE(std::is_sorted(fromFirst.begin(), fromFirst.end()));
    EXPECT_TRUE(std::is_sorted(fromSecond.begin(), fromSecond.end()));
}

TEST(MainThreadScheduler, NeverRunsAnActionInsideTheCall) {
    auto scheduler = MainThreadScheduler::instance();
    std::vector<std::string> log;
    // The handles are kept in variables because a Disposable ends what it stands for when it is
    // dropped.
    auto first = scheduler->schedule([&] { log.push_back("first"); });
    // A delay of zero takes its place in the same line as plain actions, so it runs between
    // "first" and "second".
    auto zeroDelay =
        scheduler->scheduleRelative(Duration::zero(), [&] { log.push_back("zero delay"); });
    auto second = scheduler->schedule([&] { log.push_back("second"); });
    // Had an action run inside its scheduling call, its entry would come before this one.
    log.push_back("scheduled");
    runMainQueue();
    EXPECT_THAT(log, ElementsAre("scheduled", "first", "zero delay", "second"));
}

TEST(MainThreadScheduler, ADisposedActionNeverRuns) {
    auto scheduler = MainThreadScheduler::instance();
    bool ran = false;
    auto action = scheduler->schedule([&] { ran = true; });
    // The action is still waiting for the drain, so disposing it now has to keep the later drain
    // from running it.
    action.dispose();
    runMainQueue();
    EXPECT_FALSE(ran);
}

TEST(MainThreadScheduler, WorkScheduledFromAnotherThreadRunsOnTheMainThread) {
    auto scheduler = MainThreadScheduler::instance();
    PublishSubject<int> subject;
    MainThreadLog log;
    auto subscription = log.subscribe(subject.asObservable() | observeOn(scheduler));
    onOtherThread([&] {
        subject.onNext(1);
        subject.onNext(2);
    });
    EXPECT_TRUE(log.lines.empty());
    runMainQueue();
    EXPECT_THAT(log.lines, ElementsAre("1", "2"));
}

TEST(MainThreadScheduler, ObservingOnItIsAlwaysAsynchronousEvenOnTheMainThread) {
    PublishSubject<int> subject;
    MainThreadLog log;
    auto subscription =
        log.subscribe(subject.asObservable() | observeOn(MainThreadScheduler::instance()));
    // The main thread sends with nothing queued, the very case that observeOnMainNow() forwards at
    // once. Here the element still waits for the drain.
    subject.onNext(1);
    EXPECT_TRUE(log.lines.empty());
    runMainQueue();
    EXPECT_THAT(log.lines, ElementsAre("1"));
}

} // namespace
} // namespace orvo::platform::rx
