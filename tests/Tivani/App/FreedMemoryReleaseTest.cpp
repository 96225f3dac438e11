/*
 * Checks when freed memory is handed back and on which thread. A virtual clock drives the waiting,
 * so the seconds pass without real delay, and the release callback records what happened. The two
 * tests differ in the scheduler given for the release: an immediate one makes the recorded times
 * exact, the worker one shows the change of thread.
 */
#include "Tivani/App/FreedMemoryRelease.h"

#include "Tivani/Agenda/WorkerScheduler.h"

#include "platform/rx/ImmediateScheduler.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/TestScheduler.h"

#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using orvo::app::FreedMemoryRelease;
using orvo::platform::Date;
namespace rx = orvo::platform::rx;
using namespace std::chrono_literals;

namespace {

// The memory goes back once after the start's reads and once after each burst of changes,
// never while the changes keep coming.
TEST(FreedMemoryRelease, ReleasesOnceEachBurstOfChangesHasSettled) {
    const auto time = std::make_shared<rx::TestScheduler>(Date::fromSecondsSince1970(0));
    rx::PublishSubject<rx::Unit> changes;
    std::vector<rx::Duration> releases;
    const FreedMemoryRelease release(changes.asObservable(), time, rx::ImmediateScheduler::instance(),
                                     [&] { releases.push_back(time->clock()); });
    time->advanceBy(4s);
    EXPECT_TRUE(releases.empty());
    time->advanceBy(1s);
    EXPECT_EQ(releases, std::vector<rx::Duration>{5s});
    // Changes at 10, 12 and 14 seconds are closer together than the five-second wait, so each
    // restarts it. The one release comes at 14 + 5 = 19, and advancing to 60 brings no other.
    for (int second = 10; second <= 14; second += 2) {
        time->advanceTo(std::chrono::seconds(second));
        changes.onNext(rx::Unit());
    }
    time->advanceTo(60s);
    EXPECT_EQ(releases, (std::vector<rx::Duration>{5s, 19s}));
}

// The release walks the whole heap: it runs on a worker, never on the thread that asked.
TEST(FreedMemoryRelease, ReleasesOnAWorkerThread) {
    const auto time = std::make_shared<rx::TestScheduler>(Date::fromSecondsSince1970(0));
    rx::PublishSubject<rx::Unit> changes;
    QSemaphore released;
    std::atomic<QThread*> releasingThread = nullptr;
    const FreedMemoryRelease release(changes.asObservable(), time,
                                     orvo::app::WorkerScheduler::instance(), [&] {
                                         // Stored before the semaphore is released, so the waiting
                                         // test thread is sure to see it.
                                         releasingThread = QThread::currentThread();
                                         released.release();
                                     });
    time->advanceBy(FreedMemoryRelease::settle);
    // This wait is in real time, up to ten seconds. It must end the test on failure, because the
    // pointer would still be null and the comparison below would pass for no reason.
    ASSERT_TRUE(released.tryAcquire(1, 10000));
    EXPECT_NE(releasingThread.load(), QThread::currentThread());
}

} // namespace
