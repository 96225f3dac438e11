/*
 * Builds the events and reminders the store hands out from the values of a parsed file. An event
 * is made for one occurrence, whose component may be the master or an override; a reminder is made
 * from the master alone. Both take their shared fields from fillCommon and their alarms from
 * alarmsOf, while the context supplies what the file cannot know: ids, the calendar, the floating
 * zone and the user's addresses.
 */
#include "platform/calendarstore/ItemValues.h"

#include <algorithm>

namespace orvo::platform::calendarstore {
namespace {

void fillCommon(CalendarItem& item, const ItemFile& file, const ItemComponent& component,
                const ItemContext& context) {
    item.id = context.itemId;
    item.externalId = file.uid();
    item.calendarId = context.calendar->id;
    item.title = component.title;
    item.location = component.location;
    item.notes = component.notes;
    item.url = component.url;
    // The rules come from the master even when the component is an override, so a detached
    // occurrence still shows the rules of its series. They are appended, so the item must come in
    // without any.
    if (file.master)
        for (const RecurrenceRuleData& rule : file.master->rules)
            item.recurrenceRules.push_back(rule.text);
    item.attachments = component.attachments;
    item.revision = file.revision;
}

std::vector<Alarm> alarmsOf(const ItemComponent& component, double duration) {
    std::vector<Alarm> alarms;
    for (const AlarmData& data : component.alarms) {
        Alarm alarm = data.alarm;
        // Offsets from the end are turned into offsets from the start, in seconds: ten minutes
        // before the end of a one-hour event is -600 + 3600, or 3000 after its start. An alarm
        // without a relative offset passes unchanged.
        if (data.relativeToEnd && alarm.relativeOffset)
            alarm.relativeOffset = *alarm.relativeOffset + duration;
        alarms.push_back(alarm);
    }
    return alarms;
}

// The participant is taken by value, so the flag is set on a copy and the parsed file stays as it
// was. With no addresses, nobody is the current user.
Participant withCurrentUser(Participant participant, const std::vector<QString>& addresses) {
    participant.isCurrentUser = std::any_of(addresses.begin(), addresses.end(), [&](const QString& address) {
        return isSameAddress(participant.url, address);
    });
    return participant;
}

} // namespace

bool isSameAddress(const QUrl& address, const QString& email) {
    QString text = address.toString();
    if (text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        text = text.mid(7);
    // An empty email matches nothing; otherwise a participant without an address would pass for
    // the user.
    return !email.isEmpty() && text.compare(email, Qt::CaseInsensitive) == 0;
}

Event makeEvent(const ItemFile& file, const Occurrence& occurrence, const ItemContext& context) {
    const ItemComponent& component = *occurrence.component;
    Event event;
    fillCommon(event, file, component, context);
    event.start = occurrence.start;
    event.end = occurrence.end;
    event.isAllDay = component.start && component.start->local.isDate;
    // The zone is asked for at this occurrence's start, not at the start of the series. All-day
    // events get none.
    if (!event.isAllDay && component.start)
        event.timeZone = component.start->zone.timeZone(occurrence.start);
    event.occurrenceDate = occurrence.occurrenceDate;
    event.isDetached = occurrence.isDetached;
    // This describes the series and not the component, so an override reports true too, while a
    // file of overrides alone reports false.
    event.isRecurring = file.master && file.master->isSeriesMaster();
    // The length is that of the occurrence itself, so alarms counted from the end follow it.
    event.alarms = alarmsOf(component, occurrence.end.secondsSince(occurrence.start));
    // A calendar that supports no availabilities overrides whatever the item states; elsewhere an
    // item that says nothing counts as busy.
    event.availability = context.calendar->supportedAvailabilities == AvailabilityMask::none
                             ? EventAvailability::notSupported
                             : component.availability.value_or(EventAvailability::busy);
    if (component.organizer)
        event.organizer = withCurrentUser(*component.organizer, context.userAddresses);
    for (const Participant& attendee : component.attendees)
        event.attendees.push_back(withCurrentUser(attendee, context.userAddresses));
    event.geo = component.geo;
    return event;
}

std::optional<Date> dueInstant(const ItemComponent& component, const TimeZone& floatingZone) {
    if (!component.due)
        return std::nullopt;
    return component.due->instant(floatingZone);
}

Reminder makeReminder(const ItemFile& file, const ItemContext& context) {
    // The master must exist; parseItemDocument refuses a reminder without one.
    const ItemComponent& component = *file.master;
    Reminder reminder;
    fillCommon(reminder, file, component, context);
    if (component.due) {
        const LocalDateTime& local = component.due->local;
        DateComponents due;
        due.year = local.year;
        due.month = local.month;
        due.day = local.day;
        // A due date without a time leaves the clock fields and the zone unset, which keeps it
        // distinct from one due at midnight.
        if (!local.isDate) {
            due.hour = local.hour;
            due.minute = local.minute;
            due.second = local.second;
            const Date instant = component.due->instant(context.floatingZone);
            due.timeZone = component.due->zone.timeZone(instant);
            reminder.timeZone = due.timeZone;
        }
        reminder.due = due;
    }
    // A reminder has no length here, so an offset from the end equals one from the start: -600
    // stays -600.
    const double duration = 0;
    reminder.alarms = alarmsOf(component, duration);
    reminder.isCompleted = component.completed;
    reminder.completionDate = component.completedAt;
    reminder.priority = component.priority;
    reminder.flagged = component.flagged;
    reminder.tags = component.tags;
    return reminder;
}

} // namespace orvo::platform::calendarstore
