#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>

namespace orvo::app {

// The editor's fields of an event as it was opened, so that unsaved changes and the edit
// record compare against what the event had rather than what the store may have since.
struct EditableEventFields {
    QString title;
    platform::Date start;
    platform::Date end; // an all-day event's last day, at its start
    bool isAllDay = false;
    QString timeZoneIdentifier;
    QString location;
    QString url;
    QString notes;
    bool isTeams = false;

    // Texts trimmed; the fallback zone and the all-day days are the calendar's. An all-day
    // event's stored end, the midnight after its last day, becomes that last day.
    static EditableEventFields of(const core::EventModel& event,
                                  const platform::Calendar& calendar);
};

} // namespace orvo::app
