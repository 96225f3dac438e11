#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Sources/CalendarID.h"
#include "RoridoDizi/Store/SourceFailures.h"

#include <unordered_set>
#include <vector>

namespace orvo::core {

// The items of an event or reminder read, the error of each source that failed, and the
// requested calendars whose items in the range are known to be incomplete.
struct AgendaFetch {
    std::vector<EventModel> events;
    SourceFailures failures;
    std::unordered_set<CalendarID> incomplete;

    // Every source answered and none reported gaps.
    bool isComplete() const { return failures.empty() && incomplete.empty(); }

    friend bool operator==(const AgendaFetch&, const AgendaFetch&) = default;
};

} // namespace orvo::core
