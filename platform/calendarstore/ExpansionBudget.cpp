#include "platform/calendarstore/ExpansionBudget.h"

namespace orvo::platform::calendarstore {

ExpansionBudgetExceeded::ExpansionBudgetExceeded()
    : MalformedItemFile("the repeat rules need more work to expand than a read may spend") {}

ExpansionBudget::ExpansionBudget(ExpansionLimits limits, Clock clock)
    : clock_(std::move(clock)), remainingSteps_(limits.steps), deadline_(now() + limits.time) {}

void ExpansionBudget::spend(std::int64_t steps) {
    remainingSteps_ -= steps;
    if (remainingSteps_ < 0 || now() > deadline_)
        throw ExpansionBudgetExceeded();
}

std::chrono::steady_clock::time_point ExpansionBudget::now() const {
    return clock_ ? clock_() : std::chrono::steady_clock::now();
}

} // namespace orvo::platform::calendarstore
