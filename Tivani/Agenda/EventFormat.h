#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>

namespace orvo::app {

// The time texts of the agenda window's rows and of the event details card. Words are
// Portuguese or English by the user's language; dates and times follow the calendar's locale.
class EventFormat {
public:
    EventFormat() = delete;

    // "in 5 min", "now · ends in 20 min", "today, 14:00", "tomorrow, 09:00", "Fri, 09:00".
    // `now` decides whether the event is under way and how many minutes are left; `today`
    // (the clock's own now) decides which day is today and tomorrow.
    static QString relativeStart(const core::EventModel& event, platform::Date now,
                                 const platform::Calendar& calendar,
                                 platform::Date today = platform::Date::now());
    // The details card's date-and-time line.
    static QString range(const core::EventModel& event, const platform::Calendar& calendar);
};

} // namespace orvo::app
