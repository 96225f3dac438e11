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

} // namespace

EditableEventFields EditableEventFields::of(const core::EventModel& event,
                                            const platform::Calendar& calendar) {
    EditableEventFields fields;
    fields.title = event.title.trimmed();
    fields.start = event.start;
    fields.end = event.isAllDay ? calendar.startOfDay(event.end) : event.end;
    fields.isAllDay = event.isAllDay;
    fields.timeZoneIdentifier =
        event.timeZone ? event.timeZone->identifier() : calendar.timeZone().identifier();
    fields.location = trimmed(event.location);
    fields.url = event.url ? event.url->toString().trimmed() : QString();
    fields.notes = trimmed(event.notes);
    fields.isTeams = isTeamsMeeting(event);
    return fields;
}

} // namespace orvo::app
