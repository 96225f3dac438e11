#include "platform/calendarstore/ExpansionBudget.h"

#include "platform/calendarstore/ParseInterruption.h"

namespace orvo::platform::calendarstore {

ExpansionBudgetExceeded::ExpansionBudgetExceeded()
    : MalformedItemFile("the repeat rules need more work to expand than a read may spend") {}

ExpansionBudget::ExpansionBudget(ExpansionLimits limits, Clock clock)
    : clock_(std::move(clock)), remainingSteps_(limits.steps), deadline_(now() + limits.time) {}

void ExpansionBudget::spend(std::int64_t steps) {
    remainingSteps_ -= steps;
    // A read the store has stopped gives its expansion up too: one file's rule may take the
    // whole budget's time, and the end of the program waits for the read.
    if (remainingSteps_ < 0 || now() > deadline_ || ParseInterruption::requested())
        throw ExpansionBudgetExceeded();
}

std::chrono::steady_clock::time_point ExpansionBudget::now() const {
    return clock_ ? clock_() : std::chrono::steady_clock::now();
}

} // namespace orvo::platform::calendarstore
