#pragma once

#include <chrono>
#include <optional>

namespace orvo::kit {

// Counts quick taps: five, each at most a second after the one before, complete the secret.
class OrvoSecretTaps {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int required = 5;
    static constexpr std::chrono::duration<double> maxGap{1.0};

    // True when this tap completes the secret; the count then starts over.
    bool tap(Clock::time_point at);

    int count() const { return count_; }
    std::optional<Clock::time_point> last() const { return last_; }

private:
    int count_ = 0;
    std::optional<Clock::time_point> last_;
};

} // namespace orvo::kit
