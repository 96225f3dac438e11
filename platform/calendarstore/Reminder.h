#pragma once

#include "platform/calendarstore/CalendarItem.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvo::platform::calendarstore {

// A reminder (VTODO). Its link is the item's `url`.
struct Reminder : CalendarItem {
    // Year, month and day, with hour, minute and second for a timed due date, and the zone
    // when the due date is not floating. None for a reminder without due date.
    std::optional<DateComponents> due;
    bool isCompleted = false;
    // Set by the store when a save completes the reminder without giving one.
    std::optional<Date> completionDate;
    // 0 for none, 1 (highest) to 9 (lowest).
    int priority = 0;
    bool flagged = false;
    std::vector<QString> tags;

    friend bool operator==(const Reminder&, const Reminder&) = default;
};

} // namespace orvo::platform::calendarstore
