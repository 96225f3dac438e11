/*
 * Checks that runOnWorkerThread runs a function on another thread, brings its result or exception
 * back, and resumes the awaiting coroutine on the main thread. Each test hands the task to
 * waitForOutcome, which turns its end into a value, an error or a finished flag that can be
 * examined without a throw.
 */
#include "platform/async/RunOnWorkerThread.h"

#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <memory>

using orvo::platform::isMainThread;
using orvo::platform::runOnWorkerThread;
using orvo::test::holds;
using orvo::test::waitForOutcome;

namespace {

struct DiskError : orvo::Error {
    using orvo::Error::Error;
};

struct Threads {
    QThread* ranOn = nullptr;
    bool resumedOnMainThread = false;
};

QCoro::Task<Threads> noteThreads() {
    Threads threads;
    // The lambda's own thread comes back as its result; the pointer is only compared, never
    // followed.
    threads.ranOn = co_await runOnWorkerThread([] { return QThread::currentThread(); });
    threads.resumedOnMainThread = isMainThread();
    co_return threads;
}

TEST(RunOnWorkerThread, RunsAwayFromTheMainThreadAndResumesOnIt) {
    const auto threads = waitForOutcome(noteThreads()).value;
    ASSERT_TRUE(threads.has_value());
    EXPECT_NE(threads->ranOn, QThread::currentThread());
    EXPECT_TRUE(threads->resumedOnMainThread);
}

TEST(RunOnWorkerThread, RethrowsTheFunctionsOwnException) {
    const auto outcome = waitForOutcome(
        runOnWorkerThread([]() -> int { throw DiskError(QStringLiteral("Disco cheio")); }));
    ASSERT_TRUE(holds<DiskError>(outcome.error));
    try {
        std::rethrow_exception(outcome.error);
    } catch (const DiskError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Disco cheio"));
    }
}

TEST(RunOnWorkerThread, CarriesMoveOnlyResultsAndFunctionsWithoutAValue) {
    auto owned = std::make_unique<int>(5);
    // The lambda is mutable because moving out of a captured value needs a non-const closure. A
    // unique_ptr cannot be copied, so this compiles only if function and result are both moved
    // through; the check then unwraps the optional first and the pointer second.
    const auto moved = waitForOutcome(
        runOnWorkerThread([value = std::move(owned)]() mutable { return std::move(value); }));
    ASSERT_TRUE(moved.value.has_value());
    EXPECT_EQ(**moved.value, 5);

    int written = 0;
    EXPECT_TRUE(waitForOutcome(runOnWorkerThread([&written] { written = 1; })).finished);
    EXPECT_EQ(written, 1);
    EXPECT_TRUE(holds<DiskError>(
        waitForOutcome(runOnWorkerThread([] { throw DiskError(QStringLiteral("x")); })).error));
}

} // namespace
