/*
 * Checks the contract between a cancellation source, its tokens and the registrations that
 * onCancel() returns. A callback is tied to its registration: while that is kept, cancelling runs
 * it, and once it is dropped the callback is gone. The tests therefore hold each registration in a
 * variable, even where it is not used again.
 */
#include "platform/async/Cancellation.h"

#include "platform/async/AsyncConventions.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

using orvo::platform::CancellationRegistration;
using orvo::platform::CancellationSource;
using orvo::platform::CancellationToken;
using orvo::platform::Cancelled;

namespace {

TEST(Cancellation, CallbacksRunOnceInRegistrationOrder) {
    CancellationSource source;
    std::vector<int> calls;
    const auto first = source.token().onCancel([&] { calls.push_back(1); });
    auto dropped = source.token().onCancel([&] { calls.push_back(2); });
    const auto third = source.token().onCancel([&] { calls.push_back(3); });
    // Assigning an empty registration drops the second callback, so 2 must be missing from the
    // result.
    dropped = {};

    source.cancel();
    // The second call must add nothing: the calls stay 1, 3 rather than 1, 3, 1, 3.
    source.cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(Cancellation, ACallbackMayDropARegistrationThatHasNotRunYet) {
    CancellationSource source;
    std::vector<int> calls;
    // Declared ahead of the first callback, which captures it by reference and empties it while
    // cancel() is still going through the callbacks.
    std::optional<CancellationRegistration> second;
    const auto first = source.token().onCancel([&] {
        calls.push_back(1);
        second.reset();
    });
    second = source.token().onCancel([&] { calls.push_back(2); });

    source.cancel();
    EXPECT_EQ(calls, std::vector<int>{1});
}

TEST(Cancellation, RegisteringOnACancelledTokenRunsTheCallbackAtOnce) {
    CancellationSource source;
    source.cancel();
    int calls = 0;
    const auto registration = source.token().onCancel([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST(Cancellation, TokensSeeTheCancellationOnEveryThread) {
    CancellationSource source;
    const CancellationToken token = source.token();
    EXPECT_NO_THROW(token.throwIfCancelled());

    source.cancel();
    EXPECT_THROW(token.throwIfCancelled(), Cancelled);
    bool seenOnWorker = false;
    // join() comes before the flag is read, so the plain bool needs no lock.
    std::thread([&] { seenOnWorker = token.isCancelled(); }).join();
    EXPECT_TRUE(seenOnWorker);
}

TEST(Cancellation, ADefaultTokenIsNeverCancelled) {
    const CancellationToken none;
    int calls = 0;
    const auto registration = none.onCancel([&] { ++calls; });
    EXPECT_FALSE(none.isCancelled());
    EXPECT_EQ(calls, 0);
}

TEST(Cancellation, CancellationIsNotAUserFacingError) {
    // Checked while compiling; SUCCEED() merely gives the test a body to run.
    static_assert(!std::is_base_of_v<orvo::Error, Cancelled>,
                  "a handler that shows orvo::Error messages must let cancellations through");
    SUCCEED();
}

} // namespace
