/*
 * Builds drafts by two routes: make from separate fields, duplicate from an existing event. A
 * draft's all-day end is the start of its last day, so duplicate passes the event's end through
 * allDayEnd first. The single-alert accessors work on the front of alertOffsets, which is the one
 * place alerts are kept.
 */
#include "RoridoDizi/Meetings/MeetingDraft.h"

#include <QSet>

namespace orvo::core {

using platform::Date;

namespace {

// Steps back one second so that an end at midnight falls in the day before it: an event from 3 May
// 00:00 to 5 May 00:00 gives 4 May 23:59:59, hence 4 May 00:00. An end at 23:59:59 of the last day
// gives the same day.
Date allDayEnd(const EventModel& event, const platform::Calendar& zoned) {
    Date lastMoment = event.end.addingSeconds(-1);
    // When start and end coincide, the step back would land on the day before the event, so the
    // start stands in.
    if (lastMoment < event.start)
        lastMoment = event.start;
    return zoned.startOfDay(lastMoment);
}

// The other people with a usable address, each address once (letter case aside), first
// occurrence kept where it stands.
std::vector<MeetingAttendee> attendeesOf(const std::vector<Participant>& participants) {
    std::vector<MeetingAttendee> attendees;
    QSet<QString> seen;
    for (const Participant& participant : participants) {
        if (!participant.email || participant.isCurrentUser || !participant.email->contains(u'@'))
            continue;
        // The lower-case form is only the key for comparison; the invitee keeps the address as
        // written.
        const QString key = participant.email->toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        attendees.push_back(MeetingAttendee{participant.name, *participant.email});
    }
    return attendees;
}

} // namespace

MeetingDraft MeetingDraft::make(QString title, QString calendarId, Date start, Date end,
                                bool isAllDay, platform::TimeZone timeZone,
                                std::optional<QString> location, std::optional<QUrl> url,
                                std::optional<QString> notes, std::optional<double> alertOffset,
                                std::vector<MeetingAttendee> attendees, bool isTeamsMeeting,
                                std::optional<EventRecurrence> recurrence,
                                std::optional<EventAvailability> availability,
                                std::optional<std::vector<double>> alertOffsets) {
    // Designated initialisers have to follow the order in which the fields are declared. The
    // moved-from parameters must not be read after this.
    MeetingDraft draft{
        .title = std::move(title),
        .calendarId = std::move(calendarId),
        .start = start,
        .end = end,
        .isAllDay = isAllDay,
        .timeZone = std::move(timeZone),
        .location = std::move(location),
        .url = std::move(url),
        .notes = std::move(notes),
        .alertOffsets = {},
        .attendees = std::move(attendees),
        .isTeamsMeeting = isTeamsMeeting,
        .recurrence = std::move(recurrence),
        .availability = availability,
    };
    // A list that is given but empty still wins: with an offset of -600 beside it, the draft has
    // no alerts.
    if (alertOffsets)
        draft.alertOffsets = std::move(*alertOffsets);
    else if (alertOffset)
        draft.alertOffsets = {*alertOffset};
    return draft;
}

MeetingDraft MeetingDraft::duplicate(const EventModel& event,
                                     const std::optional<QString>& calendarId,
                                     const std::optional<QString>& notes,
                                     const platform::Calendar& calendar) {
    // One zone serves both the all-day end and the draft's timeZone, so that end is the start of a
    // day in the zone the draft names.
    const platform::TimeZone zone = event.timeZone.value_or(calendar.timeZone());
    const bool writable = event.calendar.allowsContentModifications && !event.calendar.isSubscribed;
    // A calendarId passed in is taken as it is, without the writable test, and notes passed in
    // replace the event's even when empty. The copy starts as no Teams meeting, whatever the event
    // was.
    return MeetingDraft{
        .title = event.title,
        .calendarId = calendarId.value_or(writable ? event.calendar.id : QString()),
        .start = event.start,
        .end = event.isAllDay ? allDayEnd(event, calendar.withTimeZone(zone)) : event.end,
        .isAllDay = event.isAllDay,
        .timeZone = zone,
        .location = event.location,
        .url = event.url,
        .notes = notes ? notes : event.notes,
        .alertOffsets = event.alertOffsets,
        .attendees = attendeesOf(event.participants),
        .isTeamsMeeting = false,
        .recurrence = event.recurrence,
        .availability = event.availability,
        .pinsTimeZone = false,
    };
}

std::optional<double> MeetingDraft::alertOffset() const {
    return alertOffsets.empty() ? std::nullopt : std::optional(alertOffsets.front());
}

void MeetingDraft::setAlertOffset(std::optional<double> offset) {
    alertOffsets.clear();
    if (offset)
        alertOffsets.push_back(*offset);
}

} // namespace orvo::core
