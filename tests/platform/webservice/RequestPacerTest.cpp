/*
 * Checks how RequestPacer spaces requests 1000 ms apart, using a hand-moved clock and a sleep that
 * only notes its length.
 */
#include "platform/webservice/RequestPacer.h"

#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;
using orvo::platform::RequestPacer;
using orvo::test::waitForOutcome;

namespace {

// A clock that moves only when the test says so, and a sleep that records and returns.
struct PacerOnFakeTime : ::testing::Test {
    RequestPacer pacer() {
        return RequestPacer(
            1000ms, [this] { return now; },
            [this](std::chrono::milliseconds duration) -> QCoro::Task<void> {
                sleeps.push_back(duration);
                co_return;
            });
    }

    RequestPacer::TimePoint now{std::chrono::hours(1)};
    std::vector<std::chrono::milliseconds> sleeps;
};

TEST_F(PacerOnFakeTime, RequestsAskedTogetherWaitForTheirTurnsInOrder) {
    RequestPacer paced = pacer();
    for (int request = 0; request < 3; ++request)
        ASSERT_FALSE(waitForOutcome(paced.waitForTurn()).error);
    // The clock stands still during the sleeps, so the turns fall at 0, 1000 and 2000 ms and the
    // third wait is the longer one.
    EXPECT_EQ(sleeps, (std::vector{1000ms, 2000ms}));
}

TEST_F(PacerOnFakeTime, ARequestAfterTheIntervalGoesAtOnce) {
    RequestPacer paced = pacer();
    waitForOutcome(paced.waitForTurn());
    now += 1500ms;
    waitForOutcome(paced.waitForTurn());
    now += 400ms;
    waitForOutcome(paced.waitForTurn());
    // The second request goes at 1500 ms and moves the next turn to 2500. The third comes at 1900
    // and waits 600; idle time earns no credit.
    EXPECT_EQ(sleeps, (std::vector{600ms}));
}

} // namespace
