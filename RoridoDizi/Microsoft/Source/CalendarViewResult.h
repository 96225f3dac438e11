#pragma once

#include "RoridoDizi/Events/EventModel.h"

#include <QSet>
#include <QString>

#include <vector>

namespace orvo::core {

// The events of one calendar-view load, and the calendars whose read stopped at its cap, so
// that the range is known to be incomplete for them.
struct CalendarViewResult {
    std::vector<EventModel> items;
    QSet<QString> truncated;

    friend bool operator==(const CalendarViewResult&, const CalendarViewResult&) = default;
};

} // namespace orvo::core
