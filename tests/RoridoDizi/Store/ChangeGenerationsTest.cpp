/*
 * Checks how a tracked write ends, using a coroutine that opens a write and then waits. One test
 * destroys the frame during the wait, the other wakes it so that it reaches its success call. A
 * change notice sent while the write is open is held back until the write ends, and the signal
 * count, the write generation and the writer's invalidations tell the two endings apart.
 */
#include "RoridoDizi/Store/ChangeGenerations.h"

#include "platform/async/Wakeup.h"
#include "tests/fakes/FakeLocalSource.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using orvo::core::ChangeGenerations;
using orvo::platform::Wakeup;
using orvo::test::DetachedFrame;
using orvo::test::FakeLocalSource;

namespace {

// A write suspended the way a store write waits for its source; its wakeup dies with its
// frame, so destroying the frame mid-wait is safe.
DetachedFrame writeWaiting(std::shared_ptr<ChangeGenerations> generations, Wakeup* wakeup,
                           FakeLocalSource* writer) {
    // Lives in the coroutine frame, so destroying the frame runs its destructor even though the
    // code after the wait never ran.
    ChangeGenerations::Write write(generations);
    co_await wakeup->wait();
    write.succeeded(*writer);
}

TEST(ChangeGenerations, AWriteDestroyedMidAwaitEndsAsAFailure) {
    struct Case {
        const char* what;
        bool notice;
        int signals;
    } cases[] = {
        {"a notice held back during it is announced", true, 1},
        {"without a notice nothing is announced", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto generations = std::make_shared<ChangeGenerations>();
        int signals = 0;
        const auto observation = generations->observe([&signals] { ++signals; });
        FakeLocalSource writer;
        auto wakeup = std::make_unique<Wakeup>();
        // The call returns with the coroutine suspended at its wait and the write already open,
        // which the next check depends on.
        auto frame = writeWaiting(generations, wakeup.get(), &writer);
        EXPECT_EQ(generations->writesInFlight(), 1);
        if (c.notice)
            generations->sourceChanged();
        EXPECT_EQ(signals, 0);

        frame.destroy();
        EXPECT_EQ(generations->writesInFlight(), 0);
        EXPECT_EQ(generations->writeGeneration(), 0);
        EXPECT_EQ(writer.invalidations, 0);
        EXPECT_EQ(signals, c.signals);
        // Nothing is held back any more.
        generations->sourceChanged();
        // A fresh notice adds exactly one signal: 1 + 1 = 2 in the first case, 0 + 1 = 1 in the
        // second.
        EXPECT_EQ(signals, c.signals + 1);
    }
}

TEST(ChangeGenerations, AWriteThatEndsNormallyCountsAndAnnouncesItself) {
    const auto generations = std::make_shared<ChangeGenerations>();
    int signals = 0;
    const auto observation = generations->observe([&signals] { ++signals; });
    FakeLocalSource writer;
    Wakeup wakeup;
    auto frame = writeWaiting(generations, &wakeup, &writer);
    generations->sourceChanged();

    // Must run the coroutine to its end before returning, as the next check expects a finished
    // frame.
    wakeup.wake();
    EXPECT_TRUE(frame.isDone());
    EXPECT_EQ(generations->writesInFlight(), 0);
    EXPECT_EQ(generations->writeGeneration(), 1);
    EXPECT_EQ(writer.invalidations, 1);
    // One signal for the write, which also covers the notice held back during it.
    EXPECT_EQ(signals, 1);
}

} // namespace
