#pragma once

#include "RoridoDizi/Events/EventAvailability.h"
#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Meetings/MeetingAttendee.h"
#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace orvo::core {

// Everything needed to create one event, with or without invitees and a Teams meeting.
struct MeetingDraft {
    QString title;
    QString calendarId;   // the target calendar's id; empty when none is chosen
    platform::Date start; // an all-day event's first day at its start
    // A timed event's end; for an all-day event the start of its LAST day, not of the day after.
    platform::Date end;
    bool isAllDay = false;
    // Where the meeting is expressed: all-day boundaries, the invitation's local times, and
    // the zone the Microsoft source keeps when pinsTimeZone is set.
    platform::TimeZone timeZone = platform::TimeZone::utc();
    std::optional<QString> location;
    std::optional<QUrl> url;
    std::optional<QString> notes;
    std::vector<double> alertOffsets; // seconds from start, negative before; duplicates allowed
    std::vector<MeetingAttendee> attendees;
    bool isTeamsMeeting = false;
    std::optional<EventRecurrence> recurrence;
    std::optional<EventAvailability> availability; // none: the source's default
    // Keep the times in timeZone: otherwise a single timed Microsoft meeting is written in UTC.
    bool pinsTimeZone = false;

    // The fields in order, with one alert offset where the list would stand and the list
    // last: the list wins when given, else the one offset, else no alerts. pinsTimeZone is false.
    static MeetingDraft make(QString title, QString calendarId, platform::Date start,
                             platform::Date end, bool isAllDay, platform::TimeZone timeZone,
                             std::optional<QString> location, std::optional<QUrl> url,
                             std::optional<QString> notes, std::optional<double> alertOffset,
                             std::vector<MeetingAttendee> attendees, bool isTeamsMeeting,
                             std::optional<EventRecurrence> recurrence,
                             std::optional<EventAvailability> availability,
                             std::optional<std::vector<double>> alertOffsets = std::nullopt);

    // A new draft from an existing event: the event's own zone (else the calendar's) for the
    // all-day end, the other people with an address as attendees, the event's calendar only
    // when it can be written to.
    static MeetingDraft duplicate(const EventModel& event, const std::optional<QString>& calendarId,
                                  const std::optional<QString>& notes,
                                  const platform::Calendar& calendar);

    // The first alert; setting one replaces the list, setting none empties it.
    std::optional<double> alertOffset() const;
    void setAlertOffset(std::optional<double> offset);

    friend bool operator==(const MeetingDraft&, const MeetingDraft&) = default;
};

} // namespace orvo::core
