/*
 * Gathers alarms from two reads of the store, events and incomplete reminders, and turns them into
 * one ordered, capped list. Both passes work alike: they pick the calendars still switched on,
 * drop stale items, resolve each alarm to an instant and a trigger text, and keep it if that
 * instant lies in the requested span. The passes append to one shared vector in no particular
 * order, so sorting must come before duplicates are dropped and the cap is applied. Nothing is
 * kept between calls, and what was already shown is not considered here.
 */
#include "platform/storealarms/StoreAlarmPlanner.h"

#include "platform/calendarstore/CalendarStore.h"
#include "platform/foundation/Calendar.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace orvo::platform::storealarms {
namespace {

using calendarstore::Alarm;
using calendarstore::AlarmProximity;
using calendarstore::CalendarStore;
using calendarstore::EntityType;
using calendarstore::StoreCalendar;

struct Calendars {
    std::vector<QString> ids;
    QHash<QString, QString> titles;
};

// Collects the calendars of one type that are not switched off. The titles are kept beside the
// list so that each alarm can be labelled without another read of the store.
Calendars enabledCalendars(const CalendarStore& store, EntityType type,
                           const QStringList& disabled) {
    Calendars enabled;
    for (const StoreCalendar& calendar : store.calendars(type)) {
        if (disabled.contains(calendar.id))
            continue;
        enabled.ids.push_back(calendar.id);
        enabled.titles.insert(calendar.id, calendar.title);
    }
    return enabled;
}

// Fixed notation without decimals keeps large values out of exponent form, so -900.0 becomes
// "-900". The text ends up in the alarm's trigger, so changing the format would change how alarms
// are told apart.
QString secondsText(double seconds) {
    return QString::number(seconds, 'f', 0);
}

// Where the alarm goes off and how it is named; none for an alarm the clock does not ring
// (on a place, or a mail to send), or one that needs a date the item lacks.
struct Trigger {
    Date fireDate;
    QString text;
};

// An absolute date wins when an alarm has both kinds of trigger. A relative one is counted from
// the item's date: an offset of -900 on an event at 14:30 goes off at 14:15 and is named
// "rel:-900".
std::optional<Trigger> triggerOf(const Alarm& alarm, std::optional<Date> itemDate) {
    if (alarm.proximity != AlarmProximity::none || !alarm.showsOrSounds)
        return std::nullopt;
    if (alarm.absoluteDate)
        return Trigger{*alarm.absoluteDate,
                       QLatin1String("abs:") + secondsText(alarm.absoluteDate->secondsSince1970())};
    if (alarm.relativeOffset && itemDate)
        return Trigger{itemDate->addingSeconds(*alarm.relativeOffset),
                       QLatin1String("rel:") + secondsText(*alarm.relativeOffset)};
    return std::nullopt;
}

// Both ends count as inside. Written with `<` alone, so an alarm exactly at `from` or `to` is
// kept.
bool inSpan(Date date, const StoreAlarmPlanner::Request& request) {
    return !(date < request.from) && !(request.to < date);
}

std::optional<Date> dueInstant(const calendarstore::Reminder& reminder, const TimeZone& userZone) {
    if (!reminder.due)
        return std::nullopt;
    // A due date with its own zone is read in that zone; only one without falls back to the
    // user's, so the same reminder can move when the user's zone changes.
    const Calendar calendar(Calendar::Identifier::gregorian, Locale(),
                            reminder.due->timeZone.value_or(userZone));
    platform::DateComponents fields;
    fields.year = reminder.due->year;
    fields.month = reminder.due->month;
    fields.day = reminder.due->day;
    // Missing time fields count as zero: a reminder due on 5 March with no hour is due at 00:00:00
    // that day, and its relative alarms are counted from midnight.
    fields.hour = reminder.due->hour.value_or(0);
    fields.minute = reminder.due->minute.value_or(0);
    fields.second = reminder.due->second.value_or(0);
    return calendar.date(fields);
}

} // namespace

StoreAlarmPlanner::Plan StoreAlarmPlanner::plan(const Request& request) const {
    Plan plan;
    // A reversed span gives an empty plan without reading the store.
    if (request.to < request.from)
        return plan;
    std::vector<StoreAlarm> alarms;
    addEventAlarms(request, alarms);
    addReminderAlarms(request, alarms);
    std::sort(alarms.begin(), alarms.end(), [](const StoreAlarm& a, const StoreAlarm& b) {
        if (a.fireDate != b.fireDate)
            return a.fireDate < b.fireDate;
        // The key breaks ties between alarms of one instant, so the order does not depend on the
        // order the store returned them in.
        return a.key() < b.key();
    });
    // An absolute alarm on a series is one instant for every occurrence: its key leaves the
    // occurrence out, and the first occurrence read stands for the others.
    QSet<QString> seen;
    for (StoreAlarm& alarm : alarms) {
        // The cap is tested only when the instant changes. If the 500th alarm goes off at 09:00,
        // the others at 09:00 are still taken, and the first one at 09:01 ends the plan and
        // becomes `leftOutFrom`.
        if (plan.alarms.size() >= maximumAlarms && alarm.fireDate != plan.alarms.back().fireDate) {
            plan.leftOutFrom = alarm.fireDate;
            break;
        }
        if (!seen.contains(alarm.key())) {
            seen.insert(alarm.key());
            plan.alarms.push_back(std::move(alarm));
        }
    }
    return plan;
}

void StoreAlarmPlanner::addEventAlarms(const Request& request,
                                       std::vector<StoreAlarm>& into) const {
    const Calendars calendars =
        enabledCalendars(store_, EntityType::event, request.disabledCalendars);
    if (calendars.ids.empty())
        return;
    // Alarms can go off days before their event, so events are read past the end of the span. With
    // `to` on the 10th, an event on the 15th with a six-day lead is still found, and its alarm
    // falls on the 9th.
    const Date readTo = request.to.addingSeconds(longestLeadSeconds);
    const Date staleBefore = request.now.addingSeconds(-staleAfterSeconds);
    for (const calendarstore::Event& event : store_.events(request.from, readTo, calendars.ids)) {
        // Staleness goes by the end, so a long event that is still running keeps its alarms
        // however long ago it began.
        if (event.end < staleBefore)
            continue;
        for (const Alarm& alarm : event.alarms) {
            const std::optional<Trigger> trigger = triggerOf(alarm, event.start);
            // The read covers more than the span, so each alarm is checked by its own instant, not
            // by that of its event.
            if (!trigger || !inSpan(trigger->fireDate, request))
                continue;
            StoreAlarm planned;
            planned.kind = StoreAlarm::ItemKind::event;
            planned.itemId = event.id;
            planned.calendarId = event.calendarId;
            planned.calendarTitle = calendars.titles.value(event.calendarId);
            planned.title = event.title;
            planned.itemDate = event.start;
            planned.occurrence = event.occurrenceDate;
            planned.isAllDay = event.isAllDay;
            planned.fireDate = trigger->fireDate;
            planned.trigger = trigger->text;
            into.push_back(std::move(planned));
        }
    }
}

void StoreAlarmPlanner::addReminderAlarms(const Request& request,
                                          std::vector<StoreAlarm>& into) const {
    const Calendars calendars =
        enabledCalendars(store_, EntityType::reminder, request.disabledCalendars);
    if (calendars.ids.empty())
        return;
    const Date staleBefore = request.now.addingSeconds(-staleAfterSeconds);
    // No dates are given to this read, so choosing by time is left to the checks in the loop.
    for (const calendarstore::Reminder& reminder :
         store_.incompleteReminders(std::nullopt, std::nullopt, calendars.ids)) {
        const std::optional<Date> due = dueInstant(reminder, request.userZone);
        // A reminder without a due date passes here; its staleness is judged alarm by alarm
        // further down, by the instant the alarm goes off.
        if (due && *due < staleBefore)
            continue;
        for (const Alarm& alarm : reminder.alarms) {
            const std::optional<Trigger> trigger = triggerOf(alarm, due);
            if (!trigger || !inSpan(trigger->fireDate, request))
                continue;
            if (!due && trigger->fireDate < staleBefore)
                continue;
            StoreAlarm planned;
            planned.kind = StoreAlarm::ItemKind::reminder;
            planned.itemId = reminder.id;
            planned.calendarId = reminder.calendarId;
            planned.calendarTitle = calendars.titles.value(reminder.calendarId);
            planned.title = reminder.title;
            planned.itemDate = due.value_or(trigger->fireDate);
            // Without a due date there is no occurrence to name, so a default `Date` stands in for
            // each such reminder, and its alarms differ by item and trigger.
            planned.occurrence = due.value_or(Date());
            // A due date without an hour makes the reminder all-day; one without any due date is
            // not all-day.
            planned.isAllDay = reminder.due && !reminder.due->hour;
            planned.fireDate = trigger->fireDate;
            planned.trigger = trigger->text;
            into.push_back(std::move(planned));
        }
    }
}

} // namespace orvo::platform::storealarms
