#pragma once

#include "RoridoDizi/Calendars/CalendarModel.h"
#include "RoridoDizi/Store/SourceFailures.h"

#include <vector>

namespace orvo::core {

// The calendars of every source that answered, source by source in the store's order, and
// the error of each source that failed.
struct AgendaCalendars {
    std::vector<CalendarModel> calendars;
    SourceFailures failures;

    friend bool operator==(const AgendaCalendars&, const AgendaCalendars&) = default;
};

} // namespace orvo::core
