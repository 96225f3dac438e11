// The writing half of the local source: new events, edits and removals with their span,
// answers to invitations, and the reminder operations.
#include "RoridoDizi/EventKit/EventKitReader.h"

#include "RoridoDizi/EventKit/EditConflictError.h"
#include "RoridoDizi/EventKit/EditMerge.h"
#include "RoridoDizi/Events/EventEditing.h"
#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/RecurrenceRuleText.h"

#include <algorithm>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::TimeZone;
using platform::calendarstore::Alarm;
using platform::calendarstore::AlarmProximity;
using platform::calendarstore::CalendarStoreError;
using platform::calendarstore::ParticipantStatus;
using platform::calendarstore::Span;
using platform::calendarstore::StoreCalendar;
namespace store = platform::calendarstore;

namespace {

struct EventTimes {
    Date start;
    Date end;
};

// An all-day item covers whole days of the zone, at least one; a timed one keeps its times.
EventTimes eventTimes(Date start, Date end, bool isAllDay, const Calendar& calendar) {
    if (!isAllDay)
        return {start, end};
    const Date firstDay = calendar.startOfDay(start);
    // The end names a day that is included: Monday 09:00 to Wednesday 15:00 gives Monday 00:00 to
    // Thursday 00:00. An end before the start is lifted to the first day, so the result is Monday
    // 00:00 to Tuesday 00:00.
    const Date lastDay = std::max(firstDay, calendar.startOfDay(end));
    // A calendar day is added rather than 24 hours, so the end stays on a day boundary when the
    // clocks change.
    return {firstDay, calendar.dateByAdding(CalendarComponent::day, 1, lastDay).value_or(lastDay)};
}

Span span(EventDeletionScope scope) {
    return scope == EventDeletionScope::futureEvents ? Span::futureEvents : Span::thisEvent;
}

// The reverse of eventStatus for the three answers a user can give. Pending and unknown are no
// answers and give none, on which respond writes nothing.
std::optional<ParticipantStatus> participantStatus(EventStatus status) {
    switch (status) {
    case EventStatus::accepted:
        return ParticipantStatus::accepted;
    case EventStatus::maybe:
        return ParticipantStatus::tentative;
    case EventStatus::declined:
        return ParticipantStatus::declined;
    case EventStatus::pending:
    case EventStatus::unknown:
        break;
    }
    return std::nullopt;
}

// Has to stay the same test as the one that fills alertOffsets in eventModel. applyAlerts may
// remove whatever passes here, so a wider test would remove alarms the model never showed.
bool isRelative(const Alarm& alarm) {
    return alarm.relativeOffset && !alarm.absoluteDate && alarm.proximity == AlarmProximity::none;
}

// One relative alarm per offset, duplicates included: the alarms that still match an offset
// stay as they are, the others go, and the offsets left over become new alarms. Alarms at a
// fixed time or on a place are never touched.
void applyAlerts(const std::vector<double>& offsets, std::vector<Alarm>& alarms) {
    // Each match uses up one offset, which is how duplicates are counted. With offsets -600, -600
    // and -3600 and stored alarms at -600 and -900, the first alarm stays, -900 goes, and new
    // alarms are made for -600 and -3600.
    std::vector<double> remaining = offsets;
    std::vector<Alarm> kept;
    for (const Alarm& alarm : alarms) {
        if (!isRelative(alarm)) {
            kept.push_back(alarm);
            continue;
        }
        const auto match = std::find(remaining.begin(), remaining.end(), *alarm.relativeOffset);
        if (match != remaining.end()) {
            remaining.erase(match);
            kept.push_back(alarm);
        }
    }
    for (double offset : remaining)
        kept.push_back(Alarm::relative(offset));
    alarms = std::move(kept);
}

// The calendar must offer the state; one it does not offer is left out without a word.
void applyAvailability(const std::optional<EventAvailability>& availability,
                       const StoreCalendar& calendar, store::Event& event) {
    if (!availability || !isSupported(*availability, calendar.supportedAvailabilities))
        return;
    if (const auto value = store::eventAvailabilityFromRaw(eventKitValue(*availability)))
        event.availability = *value;
}

// A link that does not read as an address is refused, rather than clearing the stored one.
std::optional<QUrl> linkOf(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    // Strict mode rejects malformed text that Qt's tolerant mode would try to correct.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        throw CalendarStoreError(CalendarStoreError::Kind::invalidItem,
                                 L10n::text(QStringLiteral("o link “%1” não é um endereço válido"),
                                            QStringLiteral("the link “%1” is not a valid address"))
                                     .arg(text));
    return url;
}

// In an update an absent field means unchanged and empty text means cleared; the empty text
// becomes a missing value in the event.
std::optional<QString> clearedWhenEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

store::Event EventKitReader::findEvent(const QString& id, Date occurrence) const {
    auto event = store_->event(id, occurrence);
    if (!event)
        throw CalendarSourceError::notFound(QStringLiteral("o evento"),
                                            QStringLiteral("the event"));
    return std::move(*event);
}

// A single event that another program moved after the edit began no longer starts at the
// occurrence the edit names, but it is still the event being edited.
store::Event EventKitReader::findEditedEvent(const QString& id, Date occurrence,
                                             const EventUpdate& update) const {
    if (auto event = store_->event(id, occurrence))
        return std::move(*event);
    // The id alone is tried just for an update that carries its original, since mergedWithStored
    // can then compare the moved event with what the editor began from.
    if (update.original) {
        // A series is left out, as its id does not tell which occurrence was meant.
        if (auto event = store_->event(id); event && !event->hasRecurrenceRules())
            return std::move(*event);
    }
    throw CalendarSourceError::notFound(QStringLiteral("o evento"), QStringLiteral("the event"));
}

// Refuses the change before anything is written, and returns the calendar because
// applyAvailability needs its supported states. A calendar that cannot be found is reported as a
// missing event.
StoreCalendar EventKitReader::writableCalendarOf(const store::Event& event) const {
    const auto calendar = store_->calendar(event.calendarId);
    if (!calendar)
        throw CalendarSourceError::notFound(QStringLiteral("o evento"),
                                            QStringLiteral("the event"));
    if (!calendar->allowsContentModifications)
        throw CalendarSourceError::readOnly(calendar->title);
    return *calendar;
}

MeetingResult EventKitReader::createEvent(const MeetingDraft& draft,
                                          const QString& calendarId) const {
    const auto calendar = store_->calendar(calendarId);
    if (!calendar)
        throw CalendarSourceError::notFound(QStringLiteral("o calendário"),
                                            QStringLiteral("the calendar"));
    const Calendar zoneCalendar = eventCalendar(draft.timeZone);
    const EventTimes times = eventTimes(draft.start, draft.end, draft.isAllDay, zoneCalendar);
    store::Event event;
    event.calendarId = calendarId;
    event.title = draft.title;
    event.start = times.start;
    event.end = times.end;
    event.isAllDay = draft.isAllDay;
    // For an all-day draft the zone names the days its times were counted in.
    event.timeZone = draft.isAllDay ? std::optional(zoneCalendar.timeZone()) : draft.timeZone;
    event.location = draft.location;
    event.url = draft.url;
    event.notes = draft.notes;
    applyAlerts(draft.alertOffsets, event.alarms);
    applyAvailability(draft.availability, *calendar, event);
    // The rule is built from the adjusted start, which for an all-day draft is the start of the
    // day, so the rule and the stored event begin at the same moment.
    if (draft.recurrence)
        event.recurrenceRules = {store::RecurrenceRuleText::format(
            draft.recurrence->eventKitRule(times.start, zoneCalendar), draft.isAllDay,
            zoneCalendar.timeZone())};
    const QString id = store_->saveEvent(event, Span::thisEvent);
    MeetingResult result;
    result.eventId = id;
    // The external id is taken from the event as saved. When the event cannot be read back or has
    // none, the result still carries the event id, since the save has already succeeded.
    if (const auto saved = store_->event(id); saved && !saved->externalId.isEmpty())
        result.externalId = saved->externalId;
    return result;
}

// The file is read afresh for every edit, so the store's own check of its revision cannot
// see a change made while the editor was open: the event the edit began from is compared
// with the stored one instead.
void EventKitReader::updateEvent(const QString& id, Date occurrence, const EventUpdate& update,
                                 EventDeletionScope scope) const {
    // Find, check, merge, apply, save: each step before the save can throw, and the store is
    // written only in the last one. A refused or conflicting edit therefore leaves the stored
    // event as it was.
    store::Event event = findEditedEvent(id, occurrence, update);
    const StoreCalendar calendar = writableCalendarOf(event);
    // Without an original there is nothing to compare with, so the update overwrites its fields
    // whatever has changed since.
    const EventUpdate merged = update.original ? mergedWithStored(update, calendar, event) : update;
    applyUpdate(merged, calendar, event);
    // The scope is judged on the merged update, so a field the merge dropped no longer counts.
    store_->saveEvent(event, span(EventEditing::effectiveScope(scope, merged)));
}

EventUpdate EventKitReader::mergedWithStored(const EventUpdate& update,
                                             const StoreCalendar& calendar,
                                             const store::Event& stored) const {
    // The update is tried on a copy first. The merge can then weigh three states in the same
    // terms: the original, the event as stored now, and the stored event with the update on it.
    store::Event mine = stored;
    applyUpdate(update, calendar, mine);
    const std::optional<EventModel> storedModel = eventModel(stored);
    const std::optional<EventModel> mineModel = eventModel(mine);
    if (!storedModel || !mineModel)
        throw CalendarSourceError::notFound(QStringLiteral("o evento"),
                                            QStringLiteral("the event"));
    EditMerge::Outcome outcome =
        EditMerge::resolve(*update.original, *storedModel, *mineModel, update);
    if (!outcome.conflicts.empty())
        throw EditConflictError(std::move(outcome.conflicts));
    return std::move(outcome.update);
}

// An edit with an original runs this twice, on the trial copy and on the event to be saved, so it
// must change nothing but the event it is given. The times come before the recurrence, because the
// rule is formatted from the start, zone and all-day flag set here.
void EventKitReader::applyUpdate(const EventUpdate& update, const StoreCalendar& calendar,
                                 store::Event& event) const {
    if (update.title)
        event.title = *update.title;
    if (update.location)
        event.location = clearedWhenEmpty(*update.location);
    if (update.notes)
        event.notes = clearedWhenEmpty(*update.notes);
    if (update.url)
        event.url = linkOf(*update.url);

    std::optional<Date> start = update.start;
    std::optional<Date> end = update.end;
    // A change of the all-day flag or of the zone alone applies to the event's own times,
    // rather than being dropped while the edit reports success.
    const bool changesKind = update.isAllDay && *update.isAllDay != event.isAllDay;
    const bool changesZone =
        update.timeZone && !event.isAllDay && update.timeZone != event.timeZone;
    if ((changesKind || changesZone) && !(start && end)) {
        // Given times win and the event fills in the rest. Turning the all-day flag on for an
        // event from 09:00 to 10:00 takes both times from the event, and eventTimes then stretches
        // them to the whole day.
        start = start.value_or(event.start);
        end = end.value_or(event.end);
    }
    if (start && end) {
        const bool isAllDay = update.isAllDay.value_or(event.isAllDay);
        // The zone decides where midnight falls for an all-day event. The update's comes first,
        // then the event's, then the provider's.
        const TimeZone zone = update.timeZone
                                  ? *update.timeZone
                                  : event.timeZone.value_or(dateProvider_->calendar().timeZone());
        const EventTimes times = eventTimes(*start, *end, isAllDay, eventCalendar(zone));
        event.isAllDay = isAllDay;
        // All-day: the store takes the days the times fall on in the zone they were counted in.
        if (isAllDay)
            event.timeZone = zone;
        else if (update.timeZone)
            event.timeZone = *update.timeZone;
        event.start = times.start;
        event.end = times.end;
    }
    // An absent list leaves the alarms alone, while an empty one removes every relative alarm.
    if (update.alertOffsets)
        applyAlerts(*update.alertOffsets, event.alarms);
    applyAvailability(update.availability, calendar, event);
    if (update.recurrence) {
        if (update.recurrence->isRemove()) {
            event.recurrenceRules.clear();
        } else {
            // The zone is read from the event after the block above, so one changed in the same
            // update already applies to the rule.
            const Calendar zoneCalendar = eventCalendar(event.timeZone);
            event.recurrenceRules = {store::RecurrenceRuleText::format(
                update.recurrence->recurrence()->eventKitRule(event.start, zoneCalendar),
                event.isAllDay, zoneCalendar.timeZone())};
        }
    }
}

void EventKitReader::deleteEvent(const QString& id, Date occurrence,
                                 EventDeletionScope scope) const {
    const store::Event event = findEvent(id, occurrence);
    // Called for its errors alone: a missing or read-only calendar stops the removal.
    writableCalendarOf(event);
    store_->removeEvent(event, span(scope));
}

// The answer is written in one save of the occurrence, which keeps every alarm it has.
void EventKitReader::respond(const QString& eventId, Date occurrence, EventStatus status) const {
    store::Event event = findEvent(eventId, occurrence);
    const auto attendee =
        std::find_if(event.attendees.begin(), event.attendees.end(),
                     [](const store::Participant& person) { return person.isCurrentUser; });
    if (attendee == event.attendees.end())
        throw CalendarSourceError::notFound(QStringLiteral("você entre os convidados"),
                                            QStringLiteral("you among the invitees"));
    const auto answer = participantStatus(status);
    // Pending, unknown and an answer equal to the stored one end here without a save.
    if (!answer || attendee->status == *answer)
        return;
    // The attendee passed is an element of the event saved below, not a copy. When the extras
    // report failure, the error is thrown before that save.
    if (!extras_->setParticipantStatus(*answer, *attendee))
        throw CalendarSourceError::unsupported(L10n::text(
            QStringLiteral("responder convites"), QStringLiteral("replying to invitations")));
    store_->saveEvent(event, Span::thisEvent);
}

// The components are Gregorian whatever calendar the provider uses, and they carry the era and the
// zone so that the date can be read without that calendar.
platform::DateComponents EventKitReader::dueDateComponents(Date date, bool isAllDay) const {
    const Calendar gregorian(Calendar::Identifier::gregorian, dateProvider_->calendar().locale(),
                             dateProvider_->calendar().timeZone());
    platform::DateComponents components = gregorian.components(
        {CalendarComponent::era, CalendarComponent::year, CalendarComponent::month,
         CalendarComponent::day, CalendarComponent::hour, CalendarComponent::minute,
         CalendarComponent::second, CalendarComponent::timeZone},
        date);
    // A missing hour is what marks an all-day reminder, and reminderModel tests just that. Due at
    // 14:30, a timed reminder keeps hour 14 and minute 30, while an all-day one keeps the day
    // alone.
    if (isAllDay) {
        components.hour.reset();
        components.minute.reset();
        components.second.reset();
        components.nanosecond.reset();
    }
    return components;
}

void EventKitReader::completeReminder(const QString& id, bool complete) const {
    auto reminder = store_->reminder(id);
    if (!reminder)
        throw CalendarSourceError::notFound(QStringLiteral("o lembrete"),
                                            QStringLiteral("the reminder"));
    reminder->isCompleted = complete;
    // Cleared in both directions: a reopened reminder loses its old date, and a completed one is
    // handed to the store without one.
    reminder->completionDate.reset();
    store_->saveReminder(*reminder);
}

void EventKitReader::rescheduleReminder(const QString& id, Date to, bool isAllDay) const {
    auto reminder = store_->reminder(id);
    if (!reminder)
        throw CalendarSourceError::notFound(QStringLiteral("o lembrete"),
                                            QStringLiteral("the reminder"));
    reminder->isCompleted = false;
    reminder->completionDate.reset();
    // Every earlier alarm goes, those tied to a place included. A timed reminder then gets one
    // alarm at the new time; an all-day one is left with none.
    reminder->alarms.clear();
    reminder->due = dueDateComponents(to, isAllDay);
    if (!isAllDay)
        reminder->alarms.push_back(Alarm::absolute(to));
    store_->saveReminder(*reminder);
}

void EventKitReader::createReminder(const QString& title, const QString& calendarId, Date date,
                                    bool isAllDay, const std::optional<QString>& notes) const {
    const auto list = store_->calendar(calendarId);
    // A calendar that exists but takes no reminders is reported like an unknown id.
    if (!list || !list->allowsReminders)
        throw CalendarSourceError::notFound(QStringLiteral("a lista de lembretes"),
                                            QStringLiteral("the reminder list"));
    store::Reminder reminder;
    reminder.calendarId = calendarId;
    reminder.title = title;
    reminder.due = dueDateComponents(date, isAllDay);
    reminder.notes = notes;
    if (!isAllDay)
        reminder.alarms.push_back(Alarm::absolute(date));
    store_->saveReminder(reminder);
}

} // namespace orvo::core
