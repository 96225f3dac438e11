#include "platform/webservice/RequestPacer.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/Sleep.h"

#include <algorithm>

namespace orvo::platform {

RequestPacer::RequestPacer(std::chrono::milliseconds interval, Clock clock, Sleep sleep)
    : interval_(interval), clock_(std::move(clock)), sleep_(std::move(sleep)) {
    if (!clock_)
        clock_ = [] { return std::chrono::steady_clock::now(); };
    if (!sleep_)
        sleep_ = [](std::chrono::milliseconds duration) { return sleepFor(duration); };
}

QCoro::Task<void> RequestPacer::waitForTurn() {
    assertMainThread();
    const TimePoint now = clock_();
    const TimePoint turn = nextTurn_ ? std::max(now, *nextTurn_) : now;
    nextTurn_ = turn + interval_;
    if (turn <= now)
        co_return;
    // Rounded up, so that the wait never ends before the turn.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(turn - now);
    // The sleep is taken before the suspension: the pacer itself may be gone on waking.
    const Sleep sleep = sleep_;
    co_await sleep(wait);
}

} // namespace orvo::platform
