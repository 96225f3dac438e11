#include "Tivani/EventEditor/EditableEventFields.h"

#include "RoridoDizi/Meetings/MeetingService.h"

namespace orvo::app {

namespace {

QString trimmed(const std::optional<QString>& text) {
    return text ? text->trimmed() : QString();
}

bool isTeamsMeeting(const core::EventModel& event) {
    const auto link = core::MeetingService::link(event.url, {event.location, event.notes});
    return link && core::MeetingService::name(link->url) == QStringLiteral("Teams");
}

// The stores end an all-day event at the midnight after its last day (iCalendar's end is
// exclusive), while the editor shows, and saves, the last day itself. The day of the moment
// before the end is that last day, and also for an end at the last moment of the day; an
// event without length covers its start day.
platform::Date lastDayOf(const core::EventModel& event, const platform::Calendar& calendar) {
    const platform::Date firstDay = calendar.startOfDay(event.start);
    if (!(event.end > event.start))
        return firstDay;
    const platform::Date lastDay = calendar.startOfDay(event.end.addingSeconds(-1));
    return lastDay > firstDay ? lastDay : firstDay;
}

} // namespace

EditableEventFields EditableEventFields::of(const core::EventModel& event,
                                            const platform::Calendar& calendar) {
    EditableEventFields fields;
    fields.title = event.title.trimmed();
    fields.start = event.start;
    fields.end = event.isAllDay ? lastDayOf(event, calendar) : event.end;
    fields.isAllDay = event.isAllDay;
    const std::optional<platform::TimeZone> zone = event.ownTimeZone();
    fields.timeZoneIdentifier = zone ? zone->identifier() : calendar.timeZone().identifier();
    fields.location = trimmed(event.location);
    fields.url = event.url ? event.url->toString().trimmed() : QString();
    fields.notes = trimmed(event.notes);
    fields.isTeams = isTeamsMeeting(event);
    return fields;
}

} // namespace orvo::app
