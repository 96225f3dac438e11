/*
 * Builds snapshots from two sources: the application's mixed list of events and reminders, or
 * events read directly from the calendar store. The first path splits the list, drops duplicates
 * and derives the calendar entries; the second converts events only and borrows calendars and
 * reminders from an earlier snapshot. Both name events through occurrenceId, so their ids have one
 * form, and both finish in the constructor that sorts the lists. Only the first path can state how
 * far the snapshot reaches.
 */
#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

#include "RoridoDizi/TextHelpers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace orvo::core {
namespace {

using platform::CalendarComponent;

// For a window from 100 to 200, an event from 50 to 100 is out and one from 50 to 101 is in. One
// from 100 to 100 is in, and one starting at 200 is out. Without a window every entry passes.
bool isInWindow(const EventModel& entry, const std::optional<AgendaSnapshot::Window>& window) {
    if (!window)
        return true;
    // An event still running at the window's start counts; so does one of no length (or a
    // broken one, ending before it starts) that starts inside the window.
    return entry.start < window->end &&
           (entry.end > window->start || entry.start >= window->start);
}

// High, medium and low become 1, 2 and 3, so smaller sorts first. No priority stays absent rather
// than becoming a number, and sortReminders then places it after low.
std::optional<std::int64_t> priorityNumber(const std::optional<Priority>& priority) {
    if (!priority)
        return std::nullopt;
    switch (*priority) {
    case Priority::high:
        return 1;
    case Priority::medium:
        return 2;
    case Priority::low:
        break;
    }
    return 3;
}

std::optional<QString> trimmedLocation(const std::optional<QString>& location) {
    if (!location)
        return std::nullopt;
    QString text = trimmed(*location);
    // Text that trims to nothing counts as no location, so a reader need not test for an empty
    // string.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Entries are filtered before the colour, link and service rules run, so those callbacks see only
// events that will be kept. Among duplicates the first in the input wins.
std::vector<AgendaSnapshot::Event> eventsOf(const std::vector<EventModel>& from,
                                            const std::optional<AgendaSnapshot::Window>& window,
                                            const AgendaSnapshot::ColorHexRule& colorHex,
                                            const AgendaSnapshot::MeetingURLRule& meetingURL,
                                            const AgendaSnapshot::MeetingServiceRule& service) {
    std::vector<AgendaSnapshot::Event> events;
    QSet<QString> seen;
    for (const EventModel& entry : from) {
        if (entry.type.isReminder() || entry.type.eventStatus() == EventStatus::declined)
            continue;
        if (!isInWindow(entry, window))
            continue;
        // The id includes the start, so two occurrences of a repeating event, "E1|1718000000.0"
        // and "E1|1718086400.0", both stay; only the same event at the same start is dropped.
        QString id = AgendaSnapshot::occurrenceId(entry.id, entry.start);
        if (seen.contains(id))
            continue;
        // The id must be recorded before it is moved into the event below.
        seen.insert(id);
        AgendaSnapshot::Event event;
        event.id = std::move(id);
        event.title = entry.title;
        event.start = entry.start;
        event.end = entry.end;
        event.isAllDay = entry.isAllDay;
        event.colorHex = colorHex(entry.calendar.colorValue);
        event.location = trimmedLocation(entry.location);
        event.meetingURL = AgendaSnapshot::allowedMeetingURL(meetingURL(entry));
        event.calendarID = entry.calendar.id;
        // No service is named when the link was missing or its scheme refused. The rule itself is
        // optional, and calling an empty std::function would throw.
        if (event.meetingURL && service)
            event.meetingService = service(entry);
        events.push_back(std::move(event));
    }
    return events;
}

// Takes no window: every open reminder in the input is carried over, however far away its due date
// is.
std::vector<AgendaSnapshot::Reminder> remindersOf(const std::vector<EventModel>& from,
                                                  const AgendaSnapshot::ColorHexRule& colorHex) {
    std::vector<AgendaSnapshot::Reminder> reminders;
    QSet<QString> seen;
    for (const EventModel& entry : from) {
        // No value means the entry is not a reminder, and true means it is done; only an explicit
        // false goes on.
        const std::optional<bool> completed = entry.type.reminderCompleted();
        if (!completed || *completed)
            continue;
        // Unlike events, reminders are told apart by the plain id, so of several entries with one
        // id only the first is kept, whatever their due dates.
        if (seen.contains(entry.id))
            continue;
        seen.insert(entry.id);
        AgendaSnapshot::Reminder reminder;
        reminder.id = entry.id;
        reminder.title = entry.title;
        reminder.due = entry.start;
        reminder.isAllDay = entry.isAllDay;
        reminder.colorHex = colorHex(entry.calendar.colorValue);
        reminder.calendarID = entry.calendar.id;
        reminder.isFlagged = entry.flagged;
        reminder.priority = priorityNumber(entry.priority);
        reminders.push_back(std::move(reminder));
    }
    return reminders;
}

} // namespace

AgendaSnapshot AgendaSnapshot::make(const std::vector<EventModel>& from,
                                    const std::optional<std::vector<CalendarModel>>& calendarList,
                                    const QSet<QString>& reminderListIds, bool remindersAvailable,
                                    std::optional<Window> window, platform::Date generatedAt_,
                                    const ColorHexRule& colorHex, const MeetingURLRule& meetingURL,
                                    const MeetingServiceRule& meetingService) {
    std::vector<Event> builtEvents = eventsOf(from, window, colorHex, meetingURL, meetingService);
    // Built even when reminders are unavailable, because their calendar ids help to mark the
    // reminder lists below.
    std::vector<Reminder> builtReminders = remindersOf(from, colorHex);

    std::optional<std::vector<CalendarInfo>> infos;
    std::optional<std::vector<Reminder>> keptReminders;
    // Without a calendar list, both calendars and reminders stay absent, even if
    // remindersAvailable is true.
    if (calendarList) {
        // A list that holds an open reminder is a reminder list, even when the lists could
        // not be asked for.
        QSet<QString> listIds = reminderListIds;
        // Has to run before builtReminders is moved away further down.
        for (const Reminder& reminder : builtReminders)
            listIds.insert(reminder.calendarID);
        // Makes the list present before it is filled, so an empty calendar list is stored as empty
        // and not as absent.
        infos.emplace();
        infos->reserve(calendarList->size());
        for (const CalendarModel& calendar : *calendarList) {
            infos->push_back({calendar.id, calendar.title, calendar.account.title,
                              colorHex(calendar.colorValue), listIds.contains(calendar.id)});
        }
        // When reminders are unavailable the field stays without a value; an empty list would make
        // hasRemindersAccess report true.
        if (remindersAvailable)
            keptReminders = std::move(builtReminders);
    }

    AgendaSnapshot snapshot(generatedAt_, std::move(builtEvents), std::move(infos),
                            std::move(keptReminders));
    // Set after construction, since the constructor takes no end of coverage.
    if (window)
        snapshot.coversUntil = window->end;
    return snapshot;
}

AgendaSnapshot AgendaSnapshot::fromEventKit(const std::vector<platform::calendarstore::Event>& list,
                                            platform::Date generatedAt_,
                                            const std::optional<AgendaSnapshot>& keeping,
                                            const StoreColorRule& colorHex,
                                            const StoreMeetingURLRule& meetingURL) {
    // No value means no filter. A kept calendar list that is present but empty is a filter that
    // lets nothing through.
    std::optional<QSet<QString>> known;
    if (keeping && keeping->calendars) {
        known.emplace();
        for (const CalendarInfo& calendar : *keeping->calendars)
            known->insert(calendar.id);
    }
    std::vector<Event> built;
    for (const platform::calendarstore::Event& item : list) {
        // Only the first attendee marked as the current user decides. An event without such an
        // attendee is kept.
        const auto own = std::find_if(item.attendees.begin(), item.attendees.end(),
                                      [](const auto& attendee) { return attendee.isCurrentUser; });
        if (own != item.attendees.end() &&
            own->status == platform::calendarstore::ParticipantStatus::declined)
            continue;
        if (known && !known->contains(item.calendarId))
            continue;
        Event event;
        event.id = occurrenceId(item.id, item.start);
        event.title = item.title;
        event.start = item.start;
        event.end = item.end;
        event.isAllDay = item.isAllDay;
        event.colorHex = colorHex(item);
        event.location = item.location;
        event.meetingURL = meetingURL(item);
        if (!item.calendarId.isEmpty())
            event.calendarID = item.calendarId;
        built.push_back(std::move(event));
    }
    std::optional<std::vector<CalendarInfo>> keptCalendars;
    std::optional<std::vector<Reminder>> keptReminders;
    // The earlier snapshot's lists are copied, but its coversUntil is not, so the result states no
    // end.
    if (keeping) {
        keptCalendars = keeping->calendars;
        keptReminders = keeping->reminders;
    }
    return AgendaSnapshot(generatedAt_, std::move(built), std::move(keptCalendars),
                          std::move(keptReminders));
}

std::optional<AgendaSnapshot::FetchWindow>
AgendaSnapshot::fetchWindow(platform::Date now, const platform::Calendar& calendar) {
    // Days are added by the calendar and not as 86400-second steps, so the bounds stay on day
    // starts when the clocks change. For a moment on June 10 the events run from June 10 to June
    // 12, and the fetch from May 27 to June 18.
    const platform::Date eventsStart = calendar.startOfDay(now);
    const auto eventsEnd = calendar.dateByAdding(CalendarComponent::day, 2, eventsStart);
    // The same 14 days as overdueReminderDays, but written as a literal: changing the constant
    // does not move this bound.
    const auto fetchStart = calendar.dateByAdding(CalendarComponent::day, -14, eventsStart);
    const auto fetchEnd = calendar.dateByAdding(CalendarComponent::day, 8, eventsStart);
    if (!eventsEnd || !fetchStart || !fetchEnd)
        return std::nullopt;
    return FetchWindow{eventsStart, *eventsEnd, *fetchStart, *fetchEnd};
}

QString AgendaSnapshot::plainHex(const CalendarColor& color) {
    static const QString fallback = QStringLiteral("#3499FF");
    const CalendarColor::Srgb srgb = color.resolved(CalendarColor::Appearance::light);
    // One component that is not finite discards the whole colour, so hex receives only finite
    // numbers.
    if (!std::isfinite(srgb.red) || !std::isfinite(srgb.green) || !std::isfinite(srgb.blue))
        return fallback;
    return CalendarColor::hex(srgb.red, srgb.green, srgb.blue);
}

QString AgendaSnapshot::occurrenceId(const QString& id, platform::Date start) {
    // Fixed notation has no exponent, so extreme values grow long: the largest double has 309
    // digits, and very small ones need over 320 characters. The buffer holds them all, so the
    // conversion cannot run out of room.
    std::array<char, 400> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       start.secondsSince1970(), std::chars_format::fixed);
    // to_chars writes no terminating null, so the length has to come from the returned pointer.
    QString seconds = QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
    // A whole number comes out without a point: 1718000000 becomes "1718000000.0", while
    // 1718000000.5 is left alone. Infinity and NaN keep their bare text.
    if (std::isfinite(start.secondsSince1970()) && !seconds.contains(u'.'))
        seconds += QStringLiteral(".0");
    return id + u'|' + seconds;
}

AgendaSnapshot AgendaSnapshot::removingReminder(const QString& id) const {
    if (!reminders)
        return *this;
    AgendaSnapshot copy = *this;
    // Removes every reminder with this id. If none remain, the list is empty but still present, so
    // the copy still reports access to reminders.
    std::erase_if(*copy.reminders, [&](const Reminder& reminder) { return reminder.id == id; });
    return copy;
}

} // namespace orvo::core
