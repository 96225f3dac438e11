#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

namespace orvo::core {

// The injected calendar and clock: every computation that needs today or a calendar asks one.
class DateProviding {
public:
    virtual ~DateProviding() = default;

    // The calendar in use, with its zone, locale and first weekday.
    virtual platform::Calendar calendar() const = 0;
    virtual platform::Date now() const = 0;

    // Whether the instant lies on the same day as now, under this provider's calendar.
    bool isDateInToday(platform::Date date) const {
        return calendar().isDateInSameDay(date, now());
    }
};

} // namespace orvo::core
