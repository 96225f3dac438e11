#pragma once

#include "RoridoDizi/Events/EventAvailability.h"
#include "RoridoDizi/Meetings/MeetingAttendee.h"
#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace orvo::core {

struct MeetingDraft;

// One event as the iCalendar writer takes it.
struct ICalendarEvent {
    QString uid;
    QString title;
    platform::Date start;
    // For an all-day event the start of its LAST day, as in a draft.
    platform::Date end;
    bool isAllDay = false; // dates instead of date-times, and no VTIMEZONE
    // The zone of the local times and of every day boundary.
    platform::TimeZone timeZone = platform::TimeZone::utc();
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QUrl> url;
    std::optional<EventRecurrence> recurrence;
    std::optional<EventAvailability> availability;
    // An organizer with a usable address makes the text an invitation that asks for replies.
    std::optional<MeetingAttendee> organizer;
    std::vector<MeetingAttendee> attendees;
    int sequence = 0; // the revision; 0 for a new invitation

    // The draft's event fields; its calendar, alerts and Teams choices do not travel.
    static ICalendarEvent fromDraft(const MeetingDraft& draft, QString uid,
                                    std::optional<MeetingAttendee> organizer);

    friend bool operator==(const ICalendarEvent&, const ICalendarEvent&) = default;
};

} // namespace orvo::core
