/*
 * Copies a meeting draft's event fields into the record that the iCalendar writer takes, adding
 * the caller's UID and organizer.
 */
#include "RoridoDizi/Meetings/ICalendarEvent.h"

#include "RoridoDizi/Meetings/MeetingDraft.h"

namespace orvo::core {

ICalendarEvent ICalendarEvent::fromDraft(const MeetingDraft& draft, QString uid,
                                         std::optional<MeetingAttendee> organizer) {
    // The end is passed on as it stands: for an all-day event the writer itself moves it to the
    // day after.
    return ICalendarEvent{
        .uid = std::move(uid),
        .title = draft.title,
        .start = draft.start,
        .end = draft.end,
        .isAllDay = draft.isAllDay,
        .timeZone = draft.timeZone,
        .location = draft.location,
        .notes = draft.notes,
        .url = draft.url,
        .recurrence = draft.recurrence,
        .availability = draft.availability,
        .organizer = std::move(organizer),
        .attendees = draft.attendees,
        .sequence = 0,
    };
}

} // namespace orvo::core
