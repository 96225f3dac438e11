/*
 * Checks the waits and hand-overs that ParseLifeline coordinates between threads. A wait ends with
 * true when its condition holds and with false when the lifeline stops. A hand-over runs its
 * callable unless the store has gone, and storeGone blocks until a running one ends. Promises put
 * the threads in a known order, so the tests hardly rely on timing.
 */
#include "platform/calendarstore/ParseLifeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using orvo::platform::calendarstore::ParseLifeline;
using namespace std::chrono_literals;

namespace {

// Long enough never to pass while a test works; a wait that reaches it has failed.
constexpr auto generous = 30s;

TEST(ParseLifeline, AResultOrTheStopEndsAWait) {
    const struct {
        const char* what;
        bool stops;
        bool expectedReady;
    } cases[] = {
        {"a result makes the wait's condition hold", false, true},
        {"the stop lets a wait without a deadline go", true, false},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.what);
        ParseLifeline lifeline;
        std::atomic<bool> ready{false};
        std::promise<void> waiting;
        auto waited = std::async(std::launch::async, [&] {
            waiting.set_value();
            return lifeline.waitFor([&] { return ready.load(); }, std::nullopt);
        });
        waiting.get_future().wait();
        if (shape.stops) {
            lifeline.stop();
        } else {
            // The condition has to hold before resultReady wakes the wait: woken earlier, it would
            // find the condition still false and, having no deadline, sleep on.
            ready = true;
            lifeline.resultReady();
        }
        ASSERT_EQ(waited.wait_for(generous), std::future_status::ready);
        EXPECT_EQ(waited.get(), shape.expectedReady);
    }
}

TEST(ParseLifeline, AStoppedLifelineEndsLaterWaitsAtOnce) {
    ParseLifeline lifeline;
    lifeline.stop();
    EXPECT_TRUE(lifeline.stopping());
    EXPECT_FALSE(lifeline.waitFor([] { return false; }, std::nullopt));
}

// The store's end waits for a hand-over under way, and none runs after it.
TEST(ParseLifeline, TheStoresEndWaitsForAHandOverUnderWayAndStopsLaterOnes) {
    ParseLifeline lifeline;
    std::promise<void> inside;
    std::promise<void> release;
    std::atomic<bool> handOverEnded{false};
    std::thread parse([&] {
        lifeline.handOver([&] {
            inside.set_value();
            release.get_future().wait();
            handOverEnded = true;
        });
    });
    inside.get_future().wait();
    auto gone = std::async(std::launch::async, [&] {
        lifeline.storeGone();
        return handOverEnded.load();
    });
    // A timeout is the expected result here: release is not yet set, so the callable is still
    // inside handOver and storeGone cannot return.
    EXPECT_EQ(gone.wait_for(100ms), std::future_status::timeout) << "held by the hand-over";
    release.set_value();
    ASSERT_EQ(gone.wait_for(generous), std::future_status::ready);
    EXPECT_TRUE(gone.get()) << "the store went only after the hand-over ended";
    parse.join();

    bool ran = false;
    // The refusal shows in the return value, and the callable is not run.
    EXPECT_FALSE(lifeline.handOver([&] { ran = true; }));
    EXPECT_FALSE(ran);
}

} // namespace
