/*
 * Checks that stream operators call their subscribers without holding their lock, and that a
 * subject hands a main-thread emission over on the main thread. In the lock tests the handler, on
 * one chosen element, starts a second thread that emits into the same operator, and waits for that
 * emission to return. The test then joins the thread before it reads the result flag and, where
 * there is one, the log of delivered values.
 */
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Debounce.h"
#include "platform/rx/FlatMap.h"
#include "platform/rx/FlatMapFirst.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/TakeUntil.h"
#include "platform/rx/TestScheduler.h"
#include "platform/rx/Throttle.h"
#include "platform/rx/WithLatestFrom.h"
#include "platform/rx/Zip.h"
#include "tests/platform/rx/RxTestSupport.h"
#include "tests/support/AsyncTestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace orvo::platform::rx {
namespace {

using namespace std::chrono_literals;

// Another thread that emits while this one is inside a stream's handler. An operator that
// calls out while holding its lock makes that thread wait until the handler returns, and two
// such threads crossing each other's operators deadlock; so the test asks whether the other
// thread's emission finished while the handler was still running. The wait is bounded, so an
// operator that holds its lock fails the test rather than hanging it.
struct Crossing {
    // Takes one thread per Crossing: assigning over a std::thread that is still joinable
    // terminates the program, so the handlers start it for one element only.
    std::thread worker;
    bool finishedWhileInside = false;

    void emitFromAnotherThread(std::function<void()> emit) {
        // The thread shares ownership of the task, which therefore outlives this function when the
        // wait runs out with the emission still blocked.
        auto task = std::make_shared<std::packaged_task<void()>>(std::move(emit));
        auto done = task->get_future();
        worker = std::thread([task] { (*task)(); });
        // After a timeout the flag stays false and the handler returns, which releases a lock held
        // around it, so that join can finish. The future comes from a packaged_task and does not
        // block when destroyed.
        finishedWhileInside = done.wait_for(5s) == std::future_status::ready;
    }
    void join() {
        if (worker.joinable())
            worker.join();
    }
    // Destroying a joinable std::thread terminates the program, so the thread is joined here too
    // if the test did not reach its own join.
    ~Crossing() { join(); }
};

// A stream whose elements go straight into its one subscriber, on the sending thread, with no
// subject in between to queue them.
template <typename T> struct DirectSource {
    // Set when the observable is subscribed, so emit and complete must come after that; a further
    // subscription replaces the observer.
    Observer<T> subscriber;
    Observable<T> observable() {
        // The callback holds a raw pointer to this source, which must stay alive and in place
        // while the observable may be subscribed.
        return Observable<T>::create([this](Observer<T> observer) {
            subscriber = std::move(observer);
            return Disposable();
        });
    }
    void emit(const T& value) const { subscriber.onNext(value); }
    void complete() const { subscriber.onCompleted(); }
};

// What a handler saw, from whichever thread it ran on.
template <typename T> struct Log {
    std::mutex mutex;
    std::vector<T> values;
    void add(T value) {
        std::lock_guard lock(mutex);
        values.push_back(std::move(value));
    }
    // Returns a copy made under the lock, so callers compare it without holding the mutex.
    std::vector<T> taken() {
        std::lock_guard lock(mutex);
        return values;
    }
};

TEST(CrossThreadDelivery, CombineLatestCallsOutWithoutHoldingItsLock) {
    PublishSubject<int> first;
    PublishSubject<int> second;
    Crossing crossing;
    Log<std::tuple<int, int>> log;
    auto subscription = combineLatest(first.asObservable(), second.asObservable())
                            .subscribe([&](const std::tuple<int, int>& values) {
                                log.add(values);
                                if (std::get<0>(values) == 1 && std::get<1>(values) == 0)
                                    crossing.emitFromAnotherThread([&] { second.onNext(5); });
                            });
    // second goes first, so the pair (1, 0) appears only with first's 1, and it alone starts the
    // other thread. That thread's 5 makes (1, 5), which does not match the handler's condition.
    second.onNext(0);
    first.onNext(1);
    crossing.join();
    EXPECT_TRUE(crossing.finishedWhileInside);
    // The other thread's element waited for the running delivery and came after it.
    EXPECT_EQ(log.taken(), (std::vector<std::tuple<int, int>>{{1, 0}, {1, 5}}));
}

TEST(CrossThreadDelivery, CombineLatestOfAListCallsOutWithoutHoldingItsLock) {
    PublishSubject<int> first;
    PublishSubject<int> second;
    Crossing crossing;
    Log<std::vector<int>> log;
    auto subscription = combineLatest(std::vector{first.asObservable(), second.asObservable()})
                            .subscribe([&](const std::vector<int>& values) {
                                log.add(values);
                                if (values == std::vector{1, 0})
                                    crossing.emitFromAnotherThread([&] { second.onNext(5); });
                            });
    second.onNext(0);
    first.onNext(1);
    crossing.join();
    EXPECT_TRUE(crossing.finishedWhileInside);
    EXPECT_EQ(log.taken(), (std::vector<std::vector<int>>{{1, 0}, {1, 5}}));
}

TEST(CrossThreadDelivery, DebounceCallsOutWithoutHoldingItsLock) {
    auto scheduler = std::make_shared<TestScheduler>();
    DirectSource<int> source;
    Crossing crossing;
    Log<int> log;
    auto subscription = (source.observable() | debounce(10ms, scheduler)).subscribe([&](int value) {
        log.add(value);
        if (value == 1)
            crossing.emitFromAnotherThread([&] { source.emit(2); });
    });
    source.emit(1);
    // Debounce holds 1 until 10ms have passed without another element, so the handler runs inside
    // this call.
    scheduler->advanceTo(10ms);
    crossing.join();
    EXPECT_TRUE(crossing.finishedWhileInside);
    // 2 came in while the clock was moving to 10ms, so its own 10ms wait is over by 30ms.
    scheduler->advanceTo(30ms);
    EXPECT_EQ(log.taken(), (std::vector{1, 2}));
}

TEST(CrossThreadDelivery, ThrottleCallsOutWithoutHoldingItsLock) {
    auto scheduler = std::make_shared<TestScheduler>();
    DirectSource<int> source;
    Crossing crossing;
    Log<int> log;
    auto subscription = (source.observable() | throttle(10ms, scheduler)).subscribe([&](int value) {
        log.add(value);
        if (value == 1)
            crossing.emitFromAnotherThread([&] { source.emit(2); });
    });
    // The first element passes at once, so the handler runs inside this call; 2 then falls within
    // the 10ms window and is held until the window ends.
    source.emit(1);
    crossing.join();
    EXPECT_TRUE(crossing.finishedWhileInside);
    scheduler->advanceTo(10ms);
    EXPECT_EQ(log.taken(), (std::vector{1, 2}));
}

TEST(CrossThreadDelivery, FlatMapLatestCallsOutWithoutHoldingItsLock) {
    PublishSubject<int> outer;
    PublishSubject<int> inner;
    Crossing crossing;
    Log<std::string> log;
    auto subscription =
        (outer | flatMapLatest([&](int) { return inner.asObservable(); }))
            .subscribe(
                [&](int value) {
                    log.add(std::to_string(value));
                    if (value == 1)
                        crossing.emitFromAnotherThread([&] { outer.onCompleted(); });
                },
                [](std::exception_ptr) {}, [&] { log.add("completed"); });
    // 0 only makes the operator subscribe to inner; without it inner's 1 would reach nobody.
    outer.onNext(0);
    inner.onNext(1);
    crossing.join();
    EXPECT_TRUE(crossing.finishedWhileInside);
    // The outer stream has completed on the other thread, but the result waits for the running
    // inner stream. A completion lost in the crossing would leave "completed" out of the log.
    inner.onCompleted();
    EXPECT_EQ(log.taken(), (std::vector<std::string>{"1", "completed"}));
}

TEST(CrossThreadDelivery, OperatorsOverTwoStreamsCallOutWithoutHoldingTheirLock) {
    using Build = std::function<Observable<int>(Observable<int>, Observable<int>)>;
    using Act = std::function<void(const DirectSource<int>&, const DirectSource<int>&)>;
    struct Case {
        const char* what;
        Build build;
        Act start;       // on this thread, up to the first element out
        Act fromAnother; // from another thread, while that element is being handled
    } cases[] = {
        {"merge", [](auto a, auto b) { return merge(a, b); }, [](auto& a, auto&) { a.emit(1); },
         [](auto&, auto& b) { b.emit(2); }},
        {"zip",
         [](auto a, auto b) {
             return zip(a, b) | map([](const std::tuple<int, int>& t) { return std::get<0>(t); });
         },
         [](auto& a, auto& b) {
             // Zip needs a value from both sides before its first pair comes out.
             a.emit(1);
             b.emit(1);
         },
         [](auto& a, auto&) { a.emit(2); }},
        {"withLatestFrom", [](auto a, auto b) { return a | withLatestFrom(b); },
         [](auto& a, auto& b) {
             // b must have a value first, or a's 1 would be dropped and the handler would not run.
             b.emit(0);
             a.emit(1);
         },
         [](auto&, auto& b) { b.emit(5); }},
        {"takeUntil", [](auto a, auto b) { return a | takeUntil(b); },
         [](auto& a, auto&) { a.emit(1); }, [](auto&, auto& b) { b.emit(0); }},
        {"flatMap", [](auto a, auto b) { return a | flatMap([b](int) { return b; }); },
         [](auto& a, auto& b) {
             // b has no subscriber until a's element makes the operator subscribe to the inner
             // stream, so a emits first.
             a.emit(0);
             b.emit(1);
         },
         [](auto& a, auto&) { a.complete(); }},
        {"flatMapFirst", [](auto a, auto b) { return a | flatMapFirst([b](int) { return b; }); },
         [](auto& a, auto& b) {
             a.emit(0);
             b.emit(1);
         },
         [](auto& a, auto&) { a.complete(); }},
    };
    for (const auto& c : cases) {
        DirectSource<int> a;
        DirectSource<int> b;
        Crossing crossing;
        bool first = true;
        auto subscription = c.build(a.observable(), b.observable()).subscribe([&](int) {
            // exchange clears the flag before the thread starts, so a later element, such as
            // merge's 2, returns here and does not assign over the running worker.
            if (!std::exchange(first, false))
                return;
            crossing.emitFromAnotherThread([&] { c.fromAnother(a, b); });
        });
        c.start(a, b);
        crossing.join();
        EXPECT_TRUE(crossing.finishedWhileInside) << c.what;
    }
}

// The promises force the overlap: the worker stays inside the handler for 1 until the main thread
// has emitted 2, so 2 finds a delivery in progress. The test must itself run on the main thread
// and needs a QCoreApplication, since instance() is null without one.
TEST(CrossThreadDelivery, ASubjectDeliversAMainThreadEmissionOnTheMainThread) {
    PublishSubject<int> subject;
    std::promise<void> workerInside;
    std::promise<void> mainEmitted;
    Log<std::pair<int, bool>> log;
    auto subscription = subject.asObservable().subscribe([&](int value) {
        log.add({value, QThread::currentThread() == QCoreApplication::instance()->thread()});
        if (value == 1) {
            workerInside.set_value();
            mainEmitted.get_future().wait_for(5s);
        }
    });
    std::thread worker([&] { subject.onNext(1); });
    workerInside.get_future().wait_for(5s);
    subject.onNext(2); // queued behind the worker's delivery
    mainEmitted.set_value();
    worker.join();
    // 2 is delivered through the main thread's event loop, so events must be processed before it
    // shows up.
    EXPECT_TRUE(orvo::test::processEventsUntil([&] { return log.taken().size() == 2; }));
    EXPECT_EQ(log.taken(), (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    // Once the main thread has caught up, the subject delivers synchronously again.
    subject.onNext(3);
    // No events are processed between the emission and this check, so 3 must have been delivered
    // inside onNext.
    EXPECT_EQ(log.taken().size(), 3u);
}

} // namespace
} // namespace orvo::platform::rx
