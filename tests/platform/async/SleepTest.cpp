/*
 * Checks that sleeps end in order of their length and that a cancelled token ends a sleep with
 * Cancelled, both during the sleep and before it starts. The helper coroutines write to a shared
 * list of notes after each sleep, so the list shows who went on and in what order.
 */
#include "platform/async/Sleep.h"

#include "platform/async/RunAfterCurrentWork.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;
using orvo::platform::CancellationSource;
using orvo::platform::CancellationToken;
using orvo::platform::Cancelled;
using orvo::platform::sleepFor;
using orvo::test::holds;
using orvo::test::waitForOutcome;

namespace {

// Long enough never to end during a test: only a cancellation ends it.
constexpr auto never = std::chrono::milliseconds(std::chrono::hours(1));

QCoro::Task<void> sleepThenNote(std::chrono::milliseconds duration, CancellationToken token,
                                std::vector<QString>* notes, QString name) {
    // A cancelled sleep throws here, so the name is noted only after a sleep that ran its full
    // time.
    co_await sleepFor(duration, token);
    notes->push_back(name);
}

QCoro::Task<void> sleepThenCancel(std::chrono::milliseconds duration, CancellationSource* source,
                                  std::vector<QString>* notes) {
    co_await sleepFor(duration);
    source->cancel();
    notes->push_back(QStringLiteral("cancel returned"));
}

TEST(Sleep, ShorterSleepsEndFirst) {
    std::vector<QString> notes;
    // The longer sleep starts first, so the expected order can come only from the durations, 1 ms
    // before 20 ms, and not from the order of the calls.
    auto longer = sleepThenNote(20ms, {}, &notes, QStringLiteral("longer"));
    auto shorter = sleepThenNote(1ms, {}, &notes, QStringLiteral("shorter"));

    EXPECT_TRUE(waitForOutcome(std::move(longer)).finished);
    EXPECT_TRUE(waitForOutcome(std::move(shorter)).finished);
    EXPECT_EQ(notes, (std::vector<QString>{QStringLiteral("shorter"), QStringLiteral("longer")}));
}

TEST(Sleep, ACancelledSleepThrowsCancelledAfterTheCancellersWork) {
    CancellationSource source;
    std::vector<QString> notes;
    auto sleeper = sleepThenNote(never, source.token(), &notes, QStringLiteral("slept"));
    auto canceller = sleepThenCancel(1ms, &source, &notes);

    const auto outcome = waitForOutcome(std::move(sleeper));
    EXPECT_TRUE(holds<Cancelled>(outcome.error));
    // "slept" is missing because the exception left sleepThenNote before its note.
    EXPECT_EQ(notes, std::vector<QString>{QStringLiteral("cancel returned")});
    EXPECT_TRUE(waitForOutcome(std::move(canceller)).finished);
}

TEST(Sleep, ASleepOnACancelledTokenThrowsAtOnce) {
    CancellationSource source;
    source.cancel();
    auto sleeper = sleepFor(never, source.token());

    // Asked before the event loop has a chance to run: the task must already hold its exception
    // when sleepFor returns.
    EXPECT_TRUE(sleeper.isReady()) << "nothing to wait for";
    EXPECT_TRUE(holds<Cancelled>(waitForOutcome(std::move(sleeper)).error));
}

} // namespace
