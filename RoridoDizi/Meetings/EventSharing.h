#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"

#include <QString>

namespace orvo::core {

// What the share button offers for an existing event: a short plain-text summary and a
// plain iCalendar file; and the date line that the summary and the invitation mail share.
class EventSharing {
public:
    EventSharing() = delete;

    // Title, date line, repeat sentence, place and link; never the notes or the people.
    static QString text(const EventModel& event, const platform::Calendar& calendar,
                        const platform::Locale& locale);
    // A published event without people or notes; the link stands in the description.
    static QString ics(const EventModel& event, platform::Date now,
                       const platform::Calendar& calendar, const QString& uid);

    // "Thu, Mar 5, 2026 · 09:00–10:00 (CET)" or "Thu, Mar 5, 2026 (all day)" in the
    // calendar's zone and the locale's language. `allDayEndIsLastDay` tells a draft's end
    // (the start of its last day) from an event record's (the day after, or its end).
    static QString when(platform::Date start, platform::Date end, bool isAllDay,
                        const platform::Calendar& calendar, const platform::Locale& locale,
                        bool showsZone, bool allDayEndIsLastDay);
};

} // namespace orvo::core
