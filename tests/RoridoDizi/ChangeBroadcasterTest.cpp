/*
 * Exercises the delivery of values to registered handlers, the ending of registrations, and
 * streams built on the same broadcaster. observe returns an AgendaObservation that keeps the
 * handler registered until it is cancelled or released, so the tests hold on to it for as long as
 * they want calls. send runs handlers synchronously on the calling thread. A cancel on the main
 * thread removes its entry at once, whereas one on a worker stops the calls but leaves the entry
 * until the main thread's event loop runs, which is what finishCurrentWork is for.
 */
#include "RoridoDizi/ChangeBroadcaster.h"

#include "platform/async/RunAfterCurrentWork.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using orvo::core::AgendaObservation;
using orvo::core::ChangeBroadcaster;
using orvo::platform::afterCurrentWork;
using orvo::test::DetachedFrame;

namespace {

// Lets every posted removal run.
void finishCurrentWork() {
    // waitFor runs a nested event loop until the task completes, which gives posted callbacks
    // their turn.
    QCoro::waitFor(afterCurrentWork());
}

TEST(ChangeBroadcaster, SendReachesEveryHandlerInRegistrationOrder) {
    ChangeBroadcaster<std::optional<QString>> broadcaster;
    std::vector<QString> calls;
    // The name is captured by value, since the handler outlives this call, and the call list by
    // reference.
    const auto note = [&calls](const QString& name) {
        return [&calls, name](const std::optional<QString>& account) {
            calls.push_back(name + QLatin1Char('=') + account.value_or(QStringLiteral("none")));
        };
    };
    const auto first = broadcaster.observe(note(QStringLiteral("first")));
    const auto second = broadcaster.observe(note(QStringLiteral("second")));
    // A second handler with the same name is a registration of its own, so "first" appears twice
    // per send, once before and once after "second".
    const auto again = broadcaster.observe(note(QStringLiteral("first")));

    broadcaster.send(QStringLiteral("ana@example.com"));
    broadcaster.send(std::nullopt);
    EXPECT_EQ(calls,
              (std::vector<QString>{
                  QStringLiteral("first=ana@example.com"), QStringLiteral("second=ana@example.com"),
                  QStringLiteral("first=ana@example.com"), QStringLiteral("first=none"),
                  QStringLiteral("second=none"), QStringLiteral("first=none")}));
}

TEST(ChangeBroadcaster, ASignalWithoutDataReachesItsHandlers) {
    ChangeBroadcaster<std::monostate> changes;
    int calls = 0;
    EXPECT_FALSE(changes.hasObservers());
    // The result must be kept: dropping it would end the registration before the first send.
    const auto observation = changes.observe([&calls](std::monostate) { ++calls; });
    EXPECT_TRUE(changes.hasObservers());

    changes.send();
    changes.send();
    EXPECT_EQ(calls, 2);
}

TEST(ChangeBroadcaster, AHandlerRegisteredDuringASendIsFirstCalledByTheNextOne) {
    ChangeBroadcaster<int> broadcaster;
    std::vector<int> late;
    std::shared_ptr<AgendaObservation> lateObservation;
    const auto registering = broadcaster.observe([&](int) {
        // Registers only on the first call; later sends would otherwise replace the observation
        // and restart the late handler.
        if (!lateObservation)
            lateObservation = broadcaster.observe([&late](int value) { late.push_back(value); });
    });

    broadcaster.send(1);
    EXPECT_TRUE(late.empty());
    broadcaster.send(2);
    EXPECT_EQ(late, std::vector<int>{2});
}

// Ending a registration in the middle of a delivery stops it at once: its owner may already
// be gone.
TEST(ChangeBroadcaster, AHandlerEndedDuringASendIsNotCalledAnyMore) {
    struct Case {
        const char* name;
        bool release;
    };
    for (const Case& c : {Case{"cancelled", false}, Case{"released", true}}) {
        ChangeBroadcaster<int> broadcaster;
        std::vector<int> calls;
        // Declared before the first handler, which captures it by reference, but filled in
        // afterwards so that it comes second in delivery order.
        std::shared_ptr<AgendaObservation> second;
        const auto first = broadcaster.observe([&](int) {
            calls.push_back(1);
            if (c.release)
                second.reset();
            else
                second->cancel();
        });
        second = broadcaster.observe([&calls](int) { calls.push_back(2); });

        broadcaster.send(0);
        EXPECT_EQ(calls, std::vector<int>{1}) << c.name;
        // The first registration is still held, so ending the second must not empty the
        // broadcaster.
        EXPECT_TRUE(broadcaster.hasObservers()) << c.name;
    }
}

TEST(ChangeBroadcaster, AHandlerMayCancelItselfAndSendAgain) {
    ChangeBroadcaster<int> broadcaster;
    std::vector<int> calls;
    std::shared_ptr<AgendaObservation> self;
    // send(1) records 1 and sends 2 from inside the handler. That nested delivery records 2 and
    // cancels, all before the outer send returns, so 3 finds no handler.
    self = broadcaster.observe([&](int value) {
        calls.push_back(value);
        if (value == 1)
            broadcaster.send(2);
        else
            self->cancel();
    });

    broadcaster.send(1);
    broadcaster.send(3);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FALSE(broadcaster.hasObservers());
}

TEST(ChangeBroadcaster, CancellingOnTheMainThreadRemovesTheEntryAtOnce) {
    ChangeBroadcaster<int> broadcaster;
    const auto observation = broadcaster.observe([](int) {});
    observation->cancel();
    EXPECT_FALSE(broadcaster.hasObservers());
}

TEST(ChangeBroadcaster, ACancelOnAnotherThreadStopsCallsAndRemovesTheEntryLater) {
    ChangeBroadcaster<int> broadcaster;
    int calls = 0;
    auto observation = broadcaster.observe([&calls](int) { ++calls; });

    // The observation moves into the thread, so both the cancel and the final release happen
    // there. Joining first ensures the cancel is complete before the send.
    std::thread([moved = std::move(observation)] { moved->cancel(); }).join();
    broadcaster.send(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(broadcaster.hasObservers()) << "the removal waits for the main thread";

    finishCurrentWork();
    EXPECT_FALSE(broadcaster.hasObservers());
}

// A worker cancels while the main thread is inside the handler, then destroys what the
// handler uses. The cancel must wait for the handler to return.
TEST(ChangeBroadcaster, ACancelOnAnotherThreadWaitsForACallInProgress) {
    ChangeBroadcaster<int> broadcaster;
    std::mutex mutex;
    std::condition_variable workerStarted;
    bool started = false;
    std::atomic<bool> handlerTargetDestroyed = false;
    std::atomic<int> callsAfterDestruction = 0;
    std::thread worker;
    std::shared_ptr<AgendaObservation> observation;

    observation = broadcaster.observe([&](int) {
        if (handlerTargetDestroyed)
            ++callsAfterDestruction;
        // On a second call the worker already exists; assigning a new thread over a joinable one
        // would terminate the program.
        if (worker.joinable())
            return;
        // The worker takes over the only observation and cancels it while this handler is still
        // running on the main thread.
        worker = std::thread([&, moved = std::move(observation)]() mutable {
            {
                const std::lock_guard guard(mutex);
                started = true;
            }
            workerStarted.notify_one();
            moved->cancel();
            // Set only after cancel returns, this flag stands for the destruction of what the
            // handler uses. Seeing it inside the handler means that cancel did not wait.
            handlerTargetDestroyed = true;
        });
        std::unique_lock lock(mutex);
        // The predicate covers a notification sent before the wait begins, as well as spurious
        // wake-ups.
        workerStarted.wait(lock, [&] { return started; });
        lock.unlock();
        // Give the worker every chance to get through a cancel that does not wait.
        for (int spin = 0; spin < 10000 && !handlerTargetDestroyed; ++spin)
            std::this_thread::yield();
        if (handlerTargetDestroyed)
            ++callsAfterDestruction;
    });

    broadcaster.send(1);
    // Joining before the second send guarantees that the cancel is complete. If the handler were
    // called again, it would find the flag set and count a failure.
    worker.join();
    broadcaster.send(2);
    EXPECT_EQ(callsAfterDestruction, 0);
}

TEST(ChangeBroadcaster, ObservationsOutlivingTheirBroadcasterCancelQuietly) {
    auto broadcaster = std::make_unique<ChangeBroadcaster<int>>();
    const auto onMainThread = broadcaster->observe([](int) {});
    auto onWorker = broadcaster->observe([](int) {});
    // Both observations now refer to a broadcaster that is gone. There is nothing to assert: the
    // test passes if cancelling on either thread, and any work posted by it, does no harm.
    broadcaster.reset();

    onMainThread->cancel();
    std::thread([moved = std::move(onWorker)] { moved->cancel(); }).join();
    finishCurrentWork();
}

// The stream is taken by value so that it lives in the coroutine's frame and is destroyed with it.
// The count must be at least 1, because it is compared only after a value has been added.
QCoro::Task<std::vector<int>> take(QCoro::AsyncGenerator<int> stream, std::size_t count) {
    std::vector<int> values;
    QCORO_FOREACH(const int& value, stream) {
        values.push_back(value);
        if (values.size() == count)
            break;
    }
    co_return values;
}

TEST(ChangeBroadcaster, AStreamKeepsValuesSentBeforeItIsReadAndEndsItsRegistrationWhenDropped) {
    ChangeBroadcaster<int> broadcaster;
    // Registration happens when the stream is created, not at the first read, so 1 and 2 are
    // buffered although nobody is reading yet.
    auto stream = broadcaster.stream();
    EXPECT_TRUE(broadcaster.hasObservers());
    broadcaster.send(1);
    broadcaster.send(2);
    // The third value is sent only once waitFor runs the event loop, so the stream has to deliver
    // both buffered and later values.
    orvo::platform::runAfterCurrentWork([&broadcaster] { broadcaster.send(3); });

    EXPECT_EQ(QCoro::waitFor(take(std::move(stream), 3)), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(broadcaster.hasObservers());
}

// A consumer whose frame is destroyed mid-wait, as when its owner goes away.
DetachedFrame readForever(QCoro::AsyncGenerator<int> stream, std::vector<int>* values) {
    // Keeps asking for the next value, so after the first one it is suspended until another
    // arrives or its frame is destroyed.
    QCORO_FOREACH(const int& value, stream) {
        values->push_back(value);
    }
}

TEST(ChangeBroadcaster, AStreamDroppedWhileWaitingForAValueEndsItsRegistration) {
    ChangeBroadcaster<int> broadcaster;
    std::vector<int> values;
    auto reader = readForever(broadcaster.stream(), &values);
    broadcaster.send(1);
    finishCurrentWork();
    ASSERT_EQ(values, std::vector<int>{1});

    broadcaster.send(2); // wakes the reader after the current work…
    reader.destroy();    // …but the reader and its stream are gone by then
    EXPECT_FALSE(broadcaster.hasObservers());
    // Gives a wake-up caused by the second send the chance to run; it must not resume the
    // destroyed frame, so 2 never reaches the list.
    finishCurrentWork();
    EXPECT_EQ(values, std::vector<int>{1});
}

TEST(AgendaObservation, RunsItsActionOnce) {
    struct Case {
        const char* name;
        int cancels;
    };
    for (const Case& c : {Case{"released only", 0}, Case{"cancelled, then released", 1},
                          Case{"cancelled twice, then released", 2}}) {
        int actions = 0;
        {
            // The inner scope makes the destructor run before the check. It performs the action
            // only if no cancel has done so, which gives one action for 0, 1 or 2 cancels.
            AgendaObservation observation([&actions] { ++actions; });
            for (int i = 0; i < c.cancels; ++i)
                observation.cancel();
        }
        EXPECT_EQ(actions, 1) << c.name;
    }
}

TEST(AgendaObservation, ConcurrentCancelsRunTheActionOnce) {
    std::atomic<int> actions = 0;
    auto observation = std::make_shared<AgendaObservation>([&actions] { ++actions; });
    std::vector<std::thread> threads;
    // Each thread holds its own shared pointer, so the observation stays alive while the cancels
    // race.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([observation] { observation->cancel(); });
    for (auto& thread : threads)
        thread.join();
    // Dropping the last reference runs the destructor as well, which must not repeat the action.
    observation.reset();
    EXPECT_EQ(actions, 1);
}

} // namespace
