#pragma once

#include "platform/calendarstore/ItemFile.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace orvo::platform::calendarstore {

// Thrown when expanding a file's repeat rules needs more work than one read may spend on
// it. The reader treats it as any other malformed file: skipped, reported, left alone.
class ExpansionBudgetExceeded : public MalformedItemFile {
public:
    ExpansionBudgetExceeded();
};

struct ExpansionLimits {
    std::int64_t steps = 250'000;
    std::chrono::milliseconds time{2000};
};

// How much work one expansion of one file may do: a number of steps (each instance looked
// at, and each interval libical walks through while searching for the next one) and a
// span of time. A rule that matches rarely or never ("every minute of 30 February") would
// otherwise keep a read busy for minutes.
class ExpansionBudget {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The clock is read at every step; none: the steady clock.
    explicit ExpansionBudget(ExpansionLimits limits = ExpansionLimits(), Clock clock = {});

    // Counts `steps` of work done or about to be done; throws ExpansionBudgetExceeded once
    // the steps or the time are used up.
    void spend(std::int64_t steps = 1);
    std::int64_t remainingSteps() const { return remainingSteps_; }

private:
    std::chrono::steady_clock::time_point now() const;

    Clock clock_;
    std::int64_t remainingSteps_;
    std::chrono::steady_clock::time_point deadline_;
};

} // namespace orvo::platform::calendarstore
