/*
 * Checks that work posted with runAfterCurrentWork waits until the posting code gives control back
 * to the event loop, keeps its posting order and lands on the main thread. Two tests post first
 * and then wait on afterCurrentWork(), which is queued behind those posts, so its end means that
 * they have run. The third puts a coroutine in the same queue by awaiting afterCurrentWork()
 * itself.
 */
#include "platform/async/RunAfterCurrentWork.h"

#include "platform/async/AsyncConventions.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QString>

#include <thread>
#include <vector>

using orvo::platform::afterCurrentWork;
using orvo::platform::isMainThread;
using orvo::platform::runAfterCurrentWork;

namespace {

TEST(RunAfterCurrentWork, RunsAfterTheCurrentWorkInPostingOrder) {
    std::vector<int> order;
    runAfterCurrentWork([&] { order.push_back(2); });
    runAfterCurrentWork([&] { order.push_back(3); });
    order.push_back(1);
    EXPECT_EQ(order, std::vector<int>{1}) << "never inside the call";

    QCoro::waitFor(afterCurrentWork());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(RunAfterCurrentWork, WorkPostedFromAnotherThreadRunsOnTheMainThread) {
    bool ranOnMainThread = false;
    std::thread([&] {
        EXPECT_FALSE(isMainThread());
        // The join below ends the thread before the main thread waits, so this post is already
        // queued by then.
        runAfterCurrentWork([&] { ranOnMainThread = isMainThread(); });
    }).join();

    QCoro::waitFor(afterCurrentWork());
    EXPECT_TRUE(ranOnMainThread);
}

QCoro::Task<void> noteAroundAnAwait(std::vector<QString>* notes) {
    notes->push_back(QStringLiteral("before the await"));
    co_await afterCurrentWork();
    notes->push_back(QStringLiteral("after the await"));
}

TEST(RunAfterCurrentWork, AnAwaitingCoroutineGoesOnAfterWorkPostedBeforeIt) {
    std::vector<QString> notes;
    runAfterCurrentWork([&] { notes.push_back(QStringLiteral("posted earlier")); });
    // The coroutine runs up to its await inside this call, so its first note comes before "caller
    // goes on".
    auto task = noteAroundAnAwait(&notes);
    notes.push_back(QStringLiteral("caller goes on"));

    QCoro::waitFor(std::move(task));
    EXPECT_EQ(notes, (std::vector<QString>{
                         QStringLiteral("before the await"), QStringLiteral("caller goes on"),
                         QStringLiteral("posted earlier"), QStringLiteral("after the await")}));
}

} // namespace
