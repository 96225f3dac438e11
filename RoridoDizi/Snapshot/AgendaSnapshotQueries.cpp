/*
 * Answers questions about a snapshot at a given moment: which events and reminders belong to a
 * day, which event comes next, how to label it, and when those answers change. The moment and the
 * calendar are passed in, and the snapshot itself is not modified; the filters and the fallback
 * return new snapshots. upcomingTimedEvents is the shared base of featuredEvent and
 * followingEvent. timelineDates joins changeDates, coversUntil and the featured event's countdown
 * into one list of instants.
 */
#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

#include "RoridoDizi/Meetings/MeetingService.h"
#include "RoridoDizi/Snapshot/CodePointOrder.h"
#include "RoridoDizi/Snapshot/NextUp.h"

#include "platform/foundation/CalendarDays.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace orvo::core {
namespace {

using platform::CalendarComponent;
using platform::Date;
using Event = AgendaSnapshot::Event;

// Only a fallback for when the calendar gives no next day; a real day can last 23 or 25 hours when
// clocks change.
constexpr double secondsPerDay = 86'400;

std::optional<Date> nextDayStart(Date date, const platform::Calendar& calendar) {
    // Going to the start of the day first makes 15:30 lead to the next midnight, not to 15:30
    // tomorrow.
    return calendar.dateByAdding(CalendarComponent::day, 1, calendar.startOfDay(date));
}

bool startsBefore(const Event& a, const Event& b) {
    if (a.start != b.start)
        return a.start < b.start;
    return compareByCodePoints(a.title, b.title) < 0;
}

// The snapshot with new lists, in the standard orders, its version, date and end kept.
AgendaSnapshot rebuilt(const AgendaSnapshot& from, std::vector<Event> events,
                       std::optional<std::vector<AgendaSnapshot::Reminder>> reminders) {
    AgendaSnapshot copy(from.generatedAt, std::move(events), from.calendars, std::move(reminders));
    // The constructor call above passes neither value, so both are copied by hand; covers depends
    // on the second.
    copy.version = from.version;
    copy.coversUntil = from.coversUntil;
    return copy;
}

} // namespace

// --- configuration filters ---

AgendaSnapshot AgendaSnapshot::filtered(const std::optional<QSet<QString>>& calendarIDs) const {
    // An empty set means no filter, just like none at all: it selects everything, not nothing.
    if (!calendarIDs || calendarIDs->isEmpty())
        return *this;
    std::vector<Event> kept;
    std::copy_if(events.begin(), events.end(), std::back_inserter(kept), [&](const Event& event) {
        // An event without a calendar id cannot be matched, so it is kept whichever calendars are
        // chosen. Reminders are matched strictly.
        return !event.calendarID || calendarIDs->contains(*event.calendarID);
    });
    std::optional<std::vector<Reminder>> keptReminders;
    if (reminders) {
        // Creates an empty list first, so a snapshot whose reminders are all filtered out still
        // differs from one without a reminder list.
        keptReminders.emplace();
        std::copy_if(reminders->begin(), reminders->end(), std::back_inserter(*keptReminders),
                     [&](const Reminder& reminder) {
                         return calendarIDs->contains(reminder.calendarID);
                     });
    }
    return rebuilt(*this, std::move(kept), std::move(keptReminders));
}

AgendaSnapshot AgendaSnapshot::filtered(const std::optional<QSet<QString>>& calendarIDs,
                                        bool includeAllDay) const {
    AgendaSnapshot byCalendar = filtered(calendarIDs);
    if (includeAllDay)
        return byCalendar;
    // Only events are thinned out here; all-day reminders stay.
    std::vector<Event> timed;
    std::copy_if(byCalendar.events.begin(), byCalendar.events.end(), std::back_inserter(timed),
                 [](const Event& event) { return !event.isAllDay; });
    return rebuilt(byCalendar, std::move(timed), byCalendar.reminders);
}

// --- change instants ---

std::vector<Date> AgendaSnapshot::changeDates(Date after, int limit) const {
    std::unordered_set<double> seen;
    std::vector<Date> found;
    const auto add = [&](Date date) {
        // The set drops repeats, such as a meeting that ends at 10:00 when another starts at
        // 10:00. An instant equal to `after` is not a future change.
        if (date > after && seen.insert(date.secondsSince1970()).second)
            found.push_back(date);
    };
    for (const Event& event : events) {
        add(event.start);
        add(event.end);
    }
    if (reminders) {
        for (const Reminder& reminder : *reminders) {
            // An all-day reminder becomes overdue at a start of day, as isOverdue shows, so its
            // due instant changes nothing.
            if (!reminder.isAllDay)
                add(reminder.due);
        }
    }
    // Sorting before the cut makes the limit keep the earliest instants. A negative limit counts
    // as 0; cast directly to unsigned it would keep them all.
    std::sort(found.begin(), found.end());
    found.resize(std::min(found.size(), static_cast<std::size_t>(std::max(limit, 0))));
    return found;
}

// --- events of a day ---

std::vector<Event> AgendaSnapshot::eventsOn(Date date, const platform::Calendar& calendar) const {
    const Date dayStart = calendar.startOfDay(date);
    const std::optional<Date> dayEnd = calendar.dateByAdding(CalendarComponent::day, 1, dayStart);
    std::vector<Event> found;
    if (!dayEnd)
        return found;
    std::copy_if(events.begin(), events.end(), std::back_inserter(found), [&](const Event& event) {
        // An event from 23:00 to 01:00 is on both days, while one ending exactly at midnight is
        // not on the day that begins then. The second test adds a zero-length event at midnight,
        // which the first misses because its end is not after dayStart.
        return (event.start < *dayEnd && event.end > dayStart) ||
               (event.start == dayStart && event.end == dayStart);
    });
    return found;
}

std::vector<Event> AgendaSnapshot::remainingToday(Date now,
                                                  const platform::Calendar& calendar) const {
    std::vector<Event> found = eventsOn(now, calendar);
    // All-day events stay for the whole day; a timed event that ends exactly now is already over.
    std::erase_if(found, [&](const Event& event) { return !event.isAllDay && event.end <= now; });
    return found;
}

int AgendaSnapshot::laterTodayCount(Date now, int shown, const platform::Calendar& calendar) const {
    // The size becomes signed before the subtraction: 2 remaining with 3 shown gives -1, which is
    // raised to 0.
    return std::max(0, static_cast<int>(remainingToday(now, calendar).size()) - shown);
}

// --- next and featured events ---

std::optional<Event> AgendaSnapshot::nextEvent(Date after) const {
    const Event* best = nullptr;
    for (const Event& event : events) {
        // The end is tested, not the start, so an event in progress can still be the next one.
        if (event.isAllDay || event.end <= after)
            continue;
        // Of two events equal in start and title the earlier in the list wins, which matches the
        // stable sort in upcomingTimedEvents.
        if (!best || startsBefore(event, *best))
            best = &event;
    }
    return best ? std::optional(*best) : std::nullopt;
}

std::vector<Event> AgendaSnapshot::upcomingTimedEvents(Date after, std::int64_t limit) const {
    std::vector<Event> found;
    std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                 [&](const Event& event) { return !event.isAllDay && event.end > after; });
    std::stable_sort(found.begin(), found.end(), startsBefore);
    // Must come before the unsigned cast, where -1 would become a huge number and cut nothing.
    if (limit < 0)
        limit = 0;
    if (static_cast<std::uint64_t>(limit) < found.size())
        found.resize(static_cast<std::size_t>(limit));
    return found;
}

std::optional<Event> AgendaSnapshot::featuredEvent(Date now,
                                                   const platform::Calendar& calendar) const {
    const std::vector<Event> candidates =
        upcomingTimedEvents(now, std::numeric_limits<std::int64_t>::max());
    const Date endOfToday = nextDayStart(now, calendar).value_or(now.addingSeconds(secondsPerDay));
    // The candidates hold no all-day events, so the all-day test handed over here is false for
    // each of them.
    return NextUp::pick(
        candidates, now, endOfToday, [](const Event& event) { return event.start; },
        [](const Event& event) { return event.end; },
        [](const Event& event) { return event.isAllDay; },
        [](const Event& event) { return event.meetingURL.has_value(); });
}

std::optional<Event> AgendaSnapshot::followingEvent(const Event& event, Date now) const {
    for (const Event& candidate :
         upcomingTimedEvents(now, std::numeric_limits<std::int64_t>::max())) {
        // An event with the same start counts as following; the id test keeps the event from
        // following itself.
        if (candidate.id != event.id && candidate.start >= event.start)
            return candidate;
    }
    return std::nullopt;
}

// --- timeline instants ---

std::vector<Date> AgendaSnapshot::timelineDates(const std::optional<AgendaSnapshot>& snapshot,
                                                Date now, const platform::Calendar& calendar,
                                                double countdown) {
    const Date tomorrow = nextDayStart(now, calendar).value_or(now.addingSeconds(secondsPerDay));
    // Without a snapshot these two instants are the whole timeline.
    std::vector<Date> dates{now, tomorrow};
    if (snapshot) {
        for (const Date change : snapshot->changeDates(now, 30)) {
            if (change <= tomorrow)
                dates.push_back(change);
        }
        // covers turns false at exactly this instant, so it needs an entry of its own.
        if (snapshot->coversUntil && *snapshot->coversUntil > now &&
            *snapshot->coversUntil <= tomorrow)
            dates.push_back(*snapshot->coversUntil);
        const std::optional<Event> featured = snapshot->featuredEvent(now, calendar);
        if (countdown > 0 && featured && featured->start > now &&
            featured->start.secondsSince(now) <= countdown) {
            const std::optional<platform::DateInterval> minute =
                calendar.dateInterval(CalendarComponent::minute, now);
            // Marks whole minutes up to, but not including, the start. At 9:57:20 with a start at
            // 10:00 and a countdown of 300 s, the marks are 9:58 and 9:59; the start itself comes
            // from changeDates.
            for (Date mark = minute ? minute->end : now; mark < featured->start;
                 mark = mark.addingSeconds(60))
                dates.push_back(mark);
        }
    }
    // unique removes only equal neighbours, so the sort has to come first. Repeats are normal, for
    // example an event that ends at midnight.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

// --- labels and countdowns ---

int AgendaSnapshot::dayOffset(Date of, Date from, const platform::Calendar& calendar) {
    // The arguments swap places so that later days are positive: tomorrow is 1 and yesterday is
    // -1.
    return platform::calendarDaysBetween(from, of, calendar);
}

AgendaSnapshot::NextLabel AgendaSnapshot::nextLabel(const Event& event, Date now,
                                                    const platform::Calendar& calendar) {
    if (event.start <= now)
        return {NextLabelKind::now, 0, {}};
    const int offset = dayOffset(event.start, now, calendar);
    // The day is checked before the minutes: at 23:50 an event at 00:10 is "tomorrow", though only
    // 20 minutes away.
    if (offset == 1)
        return {NextLabelKind::tomorrow, 0, {}};
    if (offset != 0)
        return {NextLabelKind::day, 0, event.start};
    // Rounds up, so 90 seconds count as 2 minutes, and 59 minutes 10 seconds become 60 and fall
    // through to "later".
    const double minutes = std::ceil(event.start.secondsSince(now) / 60);
    if (minutes < 60)
        return {NextLabelKind::inMinutes, static_cast<int>(minutes), {}};
    return {NextLabelKind::later, 0, {}};
}

int AgendaSnapshot::minutesUntilStart(const Event& event, Date now) {
    const double seconds = event.start.secondsSince(now);
    if (!(seconds > 0))
        return 0;
    const double minutes = std::ceil(seconds / 60);
    // Converting a double beyond the range of int is undefined, so the value is capped first.
    return minutes >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                      : static_cast<int>(minutes);
}

double AgendaSnapshot::countdownProgress(const Event& event, Date now, double window) {
    if (!(window > 0))
        return 0;
    // The share of the window still left: with a window of 600 s and 150 s to go it is 0.25. It is
    // 1 before the window opens and 0 from the start on.
    return std::clamp(event.start.secondsSince(now) / window, 0.0, 1.0);
}

// --- reminders ---

std::vector<AgendaSnapshot::Reminder>
AgendaSnapshot::remindersDueToday(Date now, const platform::Calendar& calendar) const {
    std::vector<Reminder> found;
    const std::optional<Date> tomorrowStart = nextDayStart(now, calendar);
    if (!tomorrowStart || !reminders)
        return found;
    // There is no lower bound, so overdue reminders are included. upcomingReminders takes the
    // rest, from tomorrow's start on.
    std::copy_if(reminders->begin(), reminders->end(), std::back_inserter(found),
                 [&](const Reminder& reminder) { return reminder.due < *tomorrowStart; });
    return found;
}

std::vector<AgendaSnapshot::Reminder>
AgendaSnapshot::upcomingReminders(Date now, const platform::Calendar& calendar) const {
    std::vector<Reminder> found;
    const std::optional<Date> tomorrowStart = nextDayStart(now, calendar);
    if (!tomorrowStart || !reminders)
        return found;
    std::copy_if(reminders->begin(), reminders->end(), std::back_inserter(found),
                 [&](const Reminder& reminder) { return reminder.due >= *tomorrowStart; });
    return found;
}

bool AgendaSnapshot::isOverdue(const Reminder& reminder, Date now,
                               const platform::Calendar& calendar) {
    // An all-day reminder is overdue only once its day has passed, a timed one as soon as its
    // instant has.
    return reminder.isAllDay ? reminder.due < calendar.startOfDay(now) : reminder.due < now;
}

AgendaSnapshot::ReminderDue AgendaSnapshot::reminderDue(const Reminder& reminder, Date now,
                                                        const platform::Calendar& calendar) {
    const int offset = dayOffset(reminder.due, now, calendar);
    switch (offset) {
    case -1:
        return {ReminderDueKind::yesterday, {}};
    case 1:
        return {ReminderDueKind::tomorrow, {}};
    case 0:
        return reminder.isAllDay ? ReminderDue{ReminderDueKind::none, {}}
                                 : ReminderDue{ReminderDueKind::time, reminder.due};
    default:
        break;
    }
    // A weekday is clear only up to 6 days ahead, since day 7 has the same weekday as today. Days
    // before yesterday get a date too.
    if (offset >= 2 && offset <= 6)
        return {ReminderDueKind::weekday, reminder.due};
    return {ReminderDueKind::date, reminder.due};
}

// --- calendar-store fallback ---

bool AgendaSnapshot::covers(Date date) const {
    return !coversUntil || date < *coversUntil;
}

bool AgendaSnapshot::eventKitFallbackAllowed(const std::optional<AgendaSnapshot>& keeping) {
    // Without a calendar list there is no telling whether such calendars were included, so the
    // answer is no. An empty list allows the fallback.
    if (!keeping || !keeping->calendars)
        return false;
    // Microsoft calendars are not in the calendar store, so a copy built from it would lose
    // their events.
    return std::none_of(keeping->calendars->begin(), keeping->calendars->end(),
                        [](const CalendarInfo& calendar) {
                            return calendar.id.startsWith(QStringLiteral("ms:"));
                        });
}

AgendaSnapshot AgendaSnapshot::asEventKitFallback(Date until) const {
    std::vector<Event> named = events;
    for (Event& event : named) {
        // Derived afresh from the link, so an event without a link loses any service name it had.
        event.meetingService =
            event.meetingURL ? MeetingService::name(*event.meetingURL) : std::nullopt;
    }
    AgendaSnapshot copy(generatedAt, std::move(named), calendars, std::nullopt);
    // Limits the copy to dates before `until`, as covers excludes the end itself.
    copy.coversUntil = until;
    return copy;
}

} // namespace orvo::core
