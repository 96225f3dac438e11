#pragma once

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace orvo::platform {

// Keeps requests to one service at least `interval` apart, as services with a usage policy
// ask ("at most one request per second"). Each caller waits for its own turn; turns are
// given in the order callers ask. Main thread only.
class RequestPacer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;
    using Sleep = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;

    // The steady clock and the event loop's timer unless a test injects its own.
    explicit RequestPacer(std::chrono::milliseconds interval, Clock clock = {}, Sleep sleep = {});

    // Resumes when the caller may send its request.
    QCoro::Task<void> waitForTurn();

private:
    std::chrono::milliseconds interval_;
    Clock clock_;
    Sleep sleep_;
    std::optional<TimePoint> nextTurn_;
};

} // namespace orvo::platform
