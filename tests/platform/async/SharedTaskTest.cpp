/*
 * Checks that the copies of a SharedTask stand for one operation: it starts once, and its value or
 * exception reaches callers that join before or after its end. The helper operations count their
 * starts and then await afterCurrentWork(), which leaves time for several callers to join before
 * the event loop turns. Later tests cover comparing handles after an await, dropping the handles,
 * and destroying a caller's frame while it waits.
 */
#include "platform/async/SharedTask.h"

#include "platform/async/RunAfterCurrentWork.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using orvo::platform::afterCurrentWork;
using orvo::platform::SharedTask;
using orvo::test::DetachedFrame;
using orvo::test::holds;
using orvo::test::waitForOutcome;

namespace {

struct LoadError : orvo::Error {
    using orvo::Error::Error;
};

// An operation that ends after the current work, so that callers can join it while it runs.
QCoro::Task<int> load(int* starts, int value) {
    // Counted before the await, so a start shows as soon as the function is called.
    ++*starts;
    co_await afterCurrentWork();
    co_return value;
}

QCoro::Task<int> failingLoad(int* starts) {
    ++*starts;
    co_await afterCurrentWork();
    throw LoadError(QStringLiteral("O calendário não respondeu."));
}

QCoro::Task<void> touch(int* starts) {
    ++*starts;
    co_await afterCurrentWork();
}

// Takes the handle by value, so the waiting frame holds its own copy even if the caller's goes
// away.
template <typename T> QCoro::Task<T> join(SharedTask<T> task) {
    co_return co_await task;
}

TEST(SharedTask, TwoCallersJoinOneStartedOperation) {
    int starts = 0;
    const SharedTask<int> shared(load(&starts, 7));
    auto first = join(shared);
    // Both callers join before the event loop turns, so neither finds the load already finished.
    auto second = join(shared);

    EXPECT_EQ(waitForOutcome(std::move(first)).value, 7);
    EXPECT_EQ(waitForOutcome(std::move(second)).value, 7);
    EXPECT_EQ(starts, 1);
}

TEST(SharedTask, ACallerAfterTheEndGetsTheSameValueWithoutANewStart) {
    int starts = 0;
    const SharedTask<int> shared(load(&starts, 7));
    EXPECT_EQ(waitForOutcome(join(shared)).value, 7);

    EXPECT_EQ(waitForOutcome(join(shared)).value, 7);
    EXPECT_EQ(starts, 1);
}

TEST(SharedTask, AFailureReachesEveryCallerIncludingLateOnes) {
    int starts = 0;
    const SharedTask<int> shared(failingLoad(&starts));
    auto first = join(shared);
    auto second = join(shared);

    const auto firstOutcome = waitForOutcome(std::move(first));
    const auto secondOutcome = waitForOutcome(std::move(second));
    // This caller joins after the failure, so it tests the stored exception and not a wake-up.
    const auto lateOutcome = waitForOutcome(join(shared));
    for (const auto* outcome : {&firstOutcome, &secondOutcome, &lateOutcome}) {
        EXPECT_FALSE(outcome->value.has_value());
        EXPECT_TRUE(holds<LoadError>(outcome->error));
    }
    EXPECT_EQ(firstOutcome.error, secondOutcome.error) << "the same exception, not a copy";
    EXPECT_EQ(starts, 1);
}

TEST(SharedTask, WorksWithoutAValue) {
    int starts = 0;
    const SharedTask<void> shared(touch(&starts));
    auto first = join(shared);
    auto second = join(shared);

    EXPECT_TRUE(waitForOutcome(std::move(first)).finished);
    EXPECT_TRUE(waitForOutcome(std::move(second)).finished);
    EXPECT_EQ(starts, 1);
}

TEST(SharedTask, CopiesShareTheIdentityOfTheirOperation) {
    int starts = 0;
    const SharedTask<int> shared(load(&starts, 1));
    const SharedTask<int> copy = shared;
    // The same value from a separate load: equality follows the operation, not its result.
    const SharedTask<int> other(load(&starts, 1));

    EXPECT_TRUE(copy == shared);
    EXPECT_EQ(copy.id(), shared.id());
    EXPECT_FALSE(other == shared);
    EXPECT_NE(other.id(), shared.id());
    // Lets both loads end while starts still exists, since their frames hold a pointer to it.
    QCoro::waitFor(afterCurrentWork());
}

// The pattern of a cache of loads in flight: after the await, the entry is removed only when
// the field still holds the task this caller started, not one that replaced it meanwhile.
struct LoadsInFlight {
    std::optional<SharedTask<int>> current;
    int starts = 0;
};

// Answers whether this caller removed the entry.
QCoro::Task<bool> loadThroughField(LoadsInFlight* loads, int value) {
    const SharedTask<int> mine(load(&loads->starts, value));
    loads->current = mine;
    co_await mine;
    // The field is tested for emptiness first, because another caller may have reset it during the
    // await and an empty optional must not be dereferenced.
    if (!loads->current || !(*loads->current == mine))
        co_return false;
    loads->current.reset();
    co_return true;
}

TEST(SharedTask, AFieldCanTellWhetherItStillHoldsTheSameTaskAfterAnAwait) {
    LoadsInFlight loads;
    auto replaced = loadThroughField(&loads, 1);
    // The second call overwrites the field while the first still waits. When load 1 ends, its
    // caller finds task 2 there, leaves it and answers false; the caller of load 2 finds its own
    // task, clears the field and answers true.
    auto replacement = loadThroughField(&loads, 2);

    EXPECT_EQ(waitForOutcome(std::move(replaced)).value, false);
    EXPECT_EQ(waitForOutcome(std::move(replacement)).value, true);
    EXPECT_FALSE(loads.current.has_value());
}

TEST(SharedTask, TheOperationRunsToItsEndWhenEveryHandleIsDropped) {
    int starts = 0;
    bool finished = false;
    {
        // The pointers are passed as parameters, which are copied into the coroutine's frame.
        // Captures would stay in the temporary lambda, which is gone once this statement ends,
        // while the coroutine still has to write through them after its await.
        const SharedTask<void> shared([](int* count, bool* done) -> QCoro::Task<void> {
            co_await touch(count);
            *done = true;
        }(&starts, &finished));
    }
    QCoro::waitFor(afterCurrentWork());
    EXPECT_TRUE(finished);
}

// Notes its name before it destroys the other frame; a null frameToDestroy means that it destroys
// none.
DetachedFrame awaitInFrame(SharedTask<int> task, std::vector<int>* resumed, int name,
                           std::optional<DetachedFrame>* frameToDestroy) {
    co_await task;
    resumed->push_back(name);
    if (frameToDestroy != nullptr)
        frameToDestroy->reset();
}

TEST(SharedTask, ACallerWhoseFrameIsDestroyedMidWaitIsNeverResumed) {
    int starts = 0;
    const SharedTask<int> shared(load(&starts, 3));
    std::vector<int> resumed;
    auto gone = awaitInFrame(shared, &resumed, 1, nullptr);
    // The frame is suspended at its co_await here, so the task must forget this waiter or it would
    // resume a destroyed frame.
    gone.destroy();

    EXPECT_EQ(waitForOutcome(join(shared)).value, 3);
    EXPECT_TRUE(resumed.empty());
}

TEST(SharedTask, ACallerMayDestroyAnotherWaitingCallerWhenResumed) {
    int starts = 0;
    const SharedTask<int> shared(load(&starts, 3));
    std::vector<int> resumed;
    std::optional<DetachedFrame> victim;
    // Callers resume in the order they began to wait: the destroyer first, then the victim.
    auto destroyer = awaitInFrame(shared, &resumed, 1, &victim);
    // The destroyer already holds the address of this optional. It is filled before the event loop
    // turns, so the destroyer finds a waiting frame in it, and name 2 is never noted.
    victim.emplace(awaitInFrame(shared, &resumed, 2, nullptr));

    EXPECT_EQ(waitForOutcome(join(shared)).value, 3);
    EXPECT_EQ(resumed, std::vector<int>{1});
}

} // namespace
