/*
 * Checks the queries that turn an AgendaSnapshot into what a viewer sees at one instant: the
 * events and reminders of a day, the next event, labels and countdowns, filtered copies, and the
 * instants at which a display has to change. The tests build small snapshots or single rows from
 * fixed second counts and pass the current instant, and a Calendar where days matter, as
 * arguments, so the machine's clock decides nothing. Lists are reduced to their ids before
 * comparison. Many expectations sit in pairs, just inside and just outside a limit.
 */
#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

#include "RoridoDizi/Snapshot/ReminderSections.h"
#include "tests/RoridoDizi/Snapshot/SnapshotTestSupport.h"

#include <gtest/gtest.h>

using orvo::core::AgendaSnapshot;
using orvo::core::ReminderSections;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::TimeZone;
using orvo::test::snapshotEvent;
using orvo::test::snapshotReminder;
using orvo::test::utc;
using Event = AgendaSnapshot::Event;
using Kind = AgendaSnapshot::NextLabelKind;
using DueKind = AgendaSnapshot::ReminderDueKind;

namespace {

// The zone lookup is dereferenced unchecked, so the argument must be an identifier the platform
// knows. The locale is the machine's own, which is why tests with these calendars compare ids,
// instants and kinds rather than formatted text.
Calendar calendarIn(const char* zone) {
    return Calendar(Calendar::Identifier::gregorian, orvo::platform::Locale::current(),
                    *TimeZone::fromIdentifier(QString::fromLatin1(zone)));
}

// With UTC, monday is a midnight; Tokyo is nine hours ahead all year; New York changes its clocks,
// which makes one day longer than 24 hours.
const Calendar utcCalendar = calendarIn("UTC");
const Calendar tokyo = calendarIn("Asia/Tokyo");
const Calendar newYork = calendarIn("America/New_York");

// Monday 10 June 2024 00:00 UTC, which is 09:00 in Tokyo.
constexpr double monday = 1717977600;
constexpr double hour = 3600;
// Holds as the length of a day in UTC and Tokyo. The New York test writes out its midnights
// instead of adding this.
constexpr double day = 86400;

// Keeps the order of the rows, so comparing with a literal list checks sorting as well as
// membership.
std::vector<QString> idsOf(const std::vector<Event>& events) {
    std::vector<QString> ids;
    for (const auto& event : events)
        ids.push_back(event.id);
    return ids;
}

// The same reduction for reminders. A snapshot's own list is optional, so the caller dereferences
// it first.
std::vector<QString> idsOf(const std::vector<AgendaSnapshot::Reminder>& reminders) {
    std::vector<QString> ids;
    for (const auto& reminder : reminders)
        ids.push_back(reminder.id);
    return ids;
}

// Calendars are left as nullopt, and reminders too unless given. That is not the same as an empty
// list: the snapshot tells an absent list from one with no rows.
AgendaSnapshot snapshotOf(std::vector<Event> events,
                          std::optional<std::vector<AgendaSnapshot::Reminder>> reminders = {}) {
    return AgendaSnapshot(utc(monday), std::move(events), std::nullopt, std::move(reminders));
}

TEST(AgendaSnapshotQueries, DaysFollowTheCalendarsTimeZone) {
    // 00:00 to 01:20 on Monday in Tokyo is Sunday afternoon in UTC.
    const AgendaSnapshot snapshot = snapshotOf({
        snapshotEvent("tokyoMonday", "A", monday - 9 * hour, monday - 9 * hour + 4800),
        snapshotEvent("utcMonday", "B", monday + 16 * hour, monday + 17 * hour),
    });
    // 01:00 UTC is 10:00 in Tokyo, so both calls ask for Monday and the calendar alone decides
    // which event belongs to it.
    EXPECT_EQ(idsOf(snapshot.eventsOn(utc(monday + hour), tokyo)),
              (std::vector<QString>{"tokyoMonday"}));
    EXPECT_EQ(idsOf(snapshot.eventsOn(utc(monday + hour), utcCalendar)),
              (std::vector<QString>{"utcMonday"}));
    // 16:00 UTC is 01:00 on Tuesday in Tokyo, while 00:00 UTC is 09:00 on Monday there. The offset
    // counts midnights crossed, not blocks of 24 hours, so 16 hours give 1 in Tokyo and 0 in UTC.
    EXPECT_EQ(AgendaSnapshot::dayOffset(utc(monday + 16 * hour), utc(monday), tokyo), 1);
    EXPECT_EQ(AgendaSnapshot::dayOffset(utc(monday + 16 * hour), utc(monday), utcCalendar), 0);
}

TEST(AgendaSnapshotQueries, ADayOfTwentyFiveHoursKeepsItsLastHour) {
    // New York leaves summer time on Sunday 3 November 2024: that day lasts 25 hours.
    constexpr double sundayStart = 1730606400;
    // This is 90000 seconds after sundayStart. A day taken as 86400 seconds would end at 23:00 and
    // lose the event at 23:30.
    constexpr double mondayStart = 1730696400;
    constexpr double lateSunday = 1730694600; // 23:30, 24.5 hours after midnight
    const AgendaSnapshot snapshot = snapshotOf(
        {snapshotEvent("late", "L", lateSunday, lateSunday + 1200),
         snapshotEvent("monday", "M", mondayStart, mondayStart + hour)},
        std::vector<AgendaSnapshot::Reminder>{snapshotReminder("lateDue", "L", lateSunday),
                                              snapshotReminder("mondayDue", "M", mondayStart)});
    // Nine elapsed hours after midnight read as 08:00 here, because the hour from 01:00 to 02:00
    // happens twice.
    const Date morning = utc(sundayStart + 9 * hour);
    EXPECT_EQ(idsOf(snapshot.eventsOn(morning, newYork)), (std::vector<QString>{"late"}));
    EXPECT_EQ(idsOf(snapshot.remindersDueToday(morning, newYork)),
              (std::vector<QString>{"lateDue"}));
    // A reminder due exactly at the next midnight already belongs to the next day, so it is
    // upcoming and not due today.
    EXPECT_EQ(idsOf(snapshot.upcomingReminders(morning, newYork)),
              (std::vector<QString>{"mondayDue"}));
    // The two starts are 15.5 and 16 hours ahead. Only the midnight between them makes one "later"
    // and the other "tomorrow".
    EXPECT_EQ(AgendaSnapshot::nextLabel(snapshot.events[0], morning, newYork).kind, Kind::later);
    EXPECT_EQ(AgendaSnapshot::nextLabel(snapshot.events[1], morning, newYork).kind, Kind::tomorrow);
    const std::vector<Date> timeline =
        AgendaSnapshot::timelineDates(snapshot, morning, newYork, 0);
    // The timeline closes at the next midnight. The Monday event ends an hour after that, yet its
    // end is not in the list.
    EXPECT_EQ(timeline.back(), utc(mondayStart));
    EXPECT_NE(std::find(timeline.begin(), timeline.end(), utc(lateSunday)), timeline.end());
}

// A day includes its first instant and excludes its last, and so does an event. An event from
// 22:00 to 01:00 shares an hour with Monday, but one ending at 00:00 only touches it. An event of
// zero length overlaps nothing, so it needs its own rule: it counts on the day it starts.
TEST(AgendaSnapshotQueries, EventsOfADayAtItsEdges) {
    const AgendaSnapshot snapshot = snapshotOf({
        snapshotEvent("fromYesterday", "A", monday - 2 * hour, monday + hour),
        snapshotEvent("endsAtStart", "B", monday - 2 * hour, monday),
        snapshotEvent("zeroAtStart", "C", monday, monday),
        snapshotEvent("tomorrow", "D", monday + day, monday + day + hour),
    });
    EXPECT_EQ(idsOf(snapshot.eventsOn(utc(monday + 5 * hour), utcCalendar)),
              (std::vector<QString>{"fromYesterday", "zeroAtStart"}));
}

TEST(AgendaSnapshotQueries, RemainingTodayKeepsAllDayEventsAndDropsEndedOnes) {
    const AgendaSnapshot snapshot = snapshotOf({
        snapshotEvent("allDay", "A", monday, monday + day, true),
        snapshotEvent("ended", "B", monday + hour, monday + 2 * hour),
        snapshotEvent("running", "C", monday + hour, monday + 4 * hour),
    });
    // Exactly the end of "ended", which is over at that instant because the end is exclusive.
    const Date now = utc(monday + 2 * hour);
    EXPECT_EQ(idsOf(snapshot.remainingToday(now, utcCalendar)),
              (std::vector<QString>{"allDay", "running"}));
    // The second argument is how many rows are already shown. Two remain, so one shown leaves 1,
    // and five shown give 0 rather than -3.
    EXPECT_EQ(snapshot.laterTodayCount(now, 1, utcCalendar), 1);
    EXPECT_EQ(snapshot.laterTodayCount(now, 5, utcCalendar), 0);
}

TEST(AgendaSnapshotQueries, NextFeaturedAndFollowingEvents) {
    Event meeting = snapshotEvent("meeting", "M", monday + 16 * hour, monday + 17 * hour);
    meeting.meetingURL = QUrl(QStringLiteral("https://zoom.us/j/1"));
    Event tomorrowMeeting = snapshotEvent("tomorrowMeeting", "T", monday + day + hour,
                                          monday + day + 2 * hour);
    tomorrowMeeting.meetingURL = meeting.meetingURL;
    // plainA and plainB have equal times, and plainA must come out first although it is passed
    // second.
    const AgendaSnapshot snapshot = snapshotOf({
        snapshotEvent("inProgress", "P", monday + 8 * hour, monday + 11 * hour),
        snapshotEvent("plainB", "B", monday + 10 * hour, monday + 11 * hour),
        snapshotEvent("plainA", "A", monday + 10 * hour, monday + 11 * hour),
        snapshotEvent("allDay", "0", monday, monday + day, true),
        meeting,
    });
    const Date nine = utc(monday + 9 * hour);
    // A running event still counts as next until it ends. The all-day event also covers 09:00 but
    // is passed over.
    EXPECT_EQ(snapshot.nextEvent(nine)->id, QStringLiteral("inProgress"));
    // This is 11:30, after the three events that end at 11:00, so the 16:00 meeting is next.
    EXPECT_EQ(snapshot.nextEvent(utc(monday + 9.5 * hour + 2 * hour))->id, QStringLiteral("meeting"));
    // Having a meeting URL outweighs an earlier start: 16:00 wins over the running event and the
    // two at 10:00.
    EXPECT_EQ(snapshot.featuredEvent(nine, utcCalendar)->id, QStringLiteral("meeting"));
    EXPECT_EQ(snapshot.followingEvent(*snapshot.nextEvent(nine), nine)->id, QStringLiteral("plainA"));
    EXPECT_EQ(idsOf(snapshot.upcomingTimedEvents(nine, 2)),
              (std::vector<QString>{"inProgress", "plainA"}));

    // The preference for a meeting URL stays within the day. Tomorrow's meeting at 01:00 does not
    // displace today's plain event at 10:00.
    const AgendaSnapshot onlyTomorrow = snapshotOf({
        snapshotEvent("plain", "P", monday + 10 * hour, monday + 11 * hour), tomorrowMeeting});
    EXPECT_EQ(onlyTomorrow.featuredEvent(nine, utcCalendar)->id, QStringLiteral("plain"));
    // Without events the result is empty, so a caller has to test it before dereferencing.
    EXPECT_FALSE(snapshotOf({}).nextEvent(nine));
}

TEST(AgendaSnapshotQueries, NextLabels) {
    const Date now = utc(monday + 9 * hour);
    struct Case {
        const char* what;
        double start;
        AgendaSnapshot::NextLabel label;
    };
    // Minutes are rounded up before the limit is applied: 30 seconds give 1, while 59 minutes and
    // a second give 60, which is past the minute labels and becomes "later". "Tomorrow" follows
    // the calendar day, here 15 hours and a minute ahead. Beyond that the label carries the date
    // itself.
    const std::vector<Case> cases{
        {"59 minutes", monday + 9 * hour + 59 * 60, {Kind::inMinutes, 59, {}}},
        {"59 minutes and a second", monday + 9 * hour + 59 * 60 + 1, {Kind::later, 0, {}}},
        {"30 seconds", monday + 9 * hour + 30, {Kind::inMinutes, 1, {}}},
        {"started", monday + 8 * hour, {Kind::now, 0, {}}},
        {"tomorrow, a minute after midnight", monday + day + 60, {Kind::tomorrow, 0, {}}},
        {"in three days", monday + 3 * day, {Kind::day, 0, utc(monday + 3 * day)}},
    };
    for (const Case& row : cases) {
        const Event event = snapshotEvent("e", "E", row.start, row.start + hour);
        EXPECT_EQ(AgendaSnapshot::nextLabel(event, now, utcCalendar), row.label) << row.what;
    }
}

TEST(AgendaSnapshotQueries, CountdownsAndMinutes) {
    const Event event = snapshotEvent("e", "E", monday + 600, monday + 1200);
    // The remaining seconds are rounded up to minutes: 600 give 10 and 1 gives 1. After the start
    // the result stays at 0 instead of going negative.
    EXPECT_EQ(AgendaSnapshot::minutesUntilStart(event, utc(monday)), 10);
    EXPECT_EQ(AgendaSnapshot::minutesUntilStart(event, utc(monday + 599)), 1);
    EXPECT_EQ(AgendaSnapshot::minutesUntilStart(event, utc(monday + 700)), 0);
    // Progress is the remaining time divided by the window, held between 0 and 1. A window of 0
    // gives 0 without a division; 1200 seconds left of 600 would be 2 and gives 1; 300 left give
    // 0.5, which a double holds exactly; after the start it is 0.
    EXPECT_EQ(AgendaSnapshot::countdownProgress(event, utc(monday), 0), 0);
    EXPECT_EQ(AgendaSnapshot::countdownProgress(event, utc(monday - 600), 600), 1);
    EXPECT_EQ(AgendaSnapshot::countdownProgress(event, utc(monday + 300), 600), 0.5);
    EXPECT_EQ(AgendaSnapshot::countdownProgress(event, utc(monday + 900), 600), 0);
}

TEST(AgendaSnapshotQueries, FiltersByCalendarAndAllDay) {
    Event mine = snapshotEvent("mine", "A", monday, monday + hour);
    mine.calendarID = QStringLiteral("C1");
    Event other = snapshotEvent("other", "B", monday, monday + hour);
    other.calendarID = QStringLiteral("C2");
    // Its calendarID stays unset. Such an event cannot be matched against a set of calendars, so
    // the filter on C1 lets it through.
    Event noCalendar = snapshotEvent("none", "C", monday, monday + hour);
    Event allDay = snapshotEvent("allDay", "D", monday, monday + day, true);
    allDay.calendarID = QStringLiteral("C1");
    AgendaSnapshot snapshot(utc(monday), {mine, other, noCalendar, allDay},
                            std::vector<AgendaSnapshot::CalendarInfo>{{"C1", "A", "X", "#000000", false},
                                                                      {"C2", "B", "X", "#000000", false}},
                            std::vector<AgendaSnapshot::Reminder>{
                                snapshotReminder("r1", "R", monday, {}, "C1"),
                                snapshotReminder("r2", "R", monday, {}, "C2")});
    snapshot.coversUntil = utc(monday + 2 * day);

    // An empty set means no filter, the same as nullopt. It does not mean that nothing passes.
    EXPECT_EQ(snapshot.filtered(QSet<QString>{}), snapshot);
    EXPECT_EQ(snapshot.filtered(std::nullopt), snapshot);
    const AgendaSnapshot filtered = snapshot.filtered(QSet<QString>{QStringLiteral("C1")});
    // The all-day event was passed last but comes first among rows with the same start.
    EXPECT_EQ(idsOf(filtered.events), (std::vector<QString>{"allDay", "mine", "none"}));
    EXPECT_EQ(idsOf(*filtered.reminders), (std::vector<QString>{"r1"}));
    // The calendar list stays whole, C2 included, although the rows of C2 are gone.
    EXPECT_EQ(filtered.calendars, snapshot.calendars);
    EXPECT_EQ(filtered.coversUntil, snapshot.coversUntil);
    // The all-day event is in C1 too, so only the second argument removes it here.
    EXPECT_EQ(idsOf(snapshot.filtered(QSet<QString>{QStringLiteral("C1")}, false).events),
              (std::vector<QString>{"mine", "none"}));
    EXPECT_EQ(idsOf(snapshot.filtered(std::nullopt, false).events),
              (std::vector<QString>{"mine", "other", "none"}));
}

TEST(AgendaSnapshotQueries, ChangeInstantsAreDistinctFutureAndLimited) {
    std::vector<Event> events{
        snapshotEvent("a", "A", monday + hour, monday + 2 * hour),
        snapshotEvent("b", "B", monday + 2 * hour, monday + 3 * hour),
        snapshotEvent("allDay", "C", monday, monday + day, true),
    };
    AgendaSnapshot::Reminder allDayReminder = snapshotReminder("r", "R", monday + 5 * hour);
    // An all-day reminder has no moment at which it falls due, so its 05:00 instant must not
    // appear below.
    allDayReminder.isAllDay = true;
    const AgendaSnapshot snapshot = snapshotOf(
        events, std::vector<AgendaSnapshot::Reminder>{
                    allDayReminder, snapshotReminder("t", "T", monday + 6 * hour)});
    // The end of "a" and the start of "b" are both 02:00 and appear once. The all-day event starts
    // at the instant asked from, which is not in the future, so only its end at the next midnight
    // remains.
    EXPECT_EQ(snapshot.changeDates(utc(monday), 30),
              (std::vector<Date>{utc(monday + hour), utc(monday + 2 * hour), utc(monday + 3 * hour),
                                 utc(monday + 6 * hour), utc(monday + day)}));

    // Twenty events have 40 starts and ends. The first start is the instant asked from, which
    // leaves 39, and the limit cuts them to 30. The earliest one left is the first event's end, 50
    // seconds in.
    std::vector<Event> many;
    for (int index = 0; index < 20; ++index)
        many.push_back(snapshotEvent(QString::number(index), "E", monday + index * 100.0,
                                     monday + index * 100.0 + 50));
    EXPECT_EQ(snapshotOf(many).changeDates(utc(monday), 30).size(), 30u);
    EXPECT_EQ(snapshotOf(many).changeDates(utc(monday), 30).front(), utc(monday + 50));
}

TEST(AgendaSnapshotQueries, TimelineAddsMinutesBeforeAFeaturedStart) {
    const AgendaSnapshot snapshot = snapshotOf({snapshotEvent("e", "E", monday + 300, monday + 600)});
    const std::vector<Date> dates =
        AgendaSnapshot::timelineDates(snapshot, utc(monday + 30), utcCalendar, 600);
    // The list opens with the current instant, then steps on whole minutes to the start, so 30 is
    // followed by 60 and not 90. The event's end and the next midnight close it.
    EXPECT_EQ(dates, (std::vector<Date>{utc(monday + 30), utc(monday + 60), utc(monday + 120),
                                        utc(monday + 180), utc(monday + 240), utc(monday + 300),
                                        utc(monday + 600), utc(monday + day)}));
    // Without a snapshot there is still a refresh at midnight.
    EXPECT_EQ(AgendaSnapshot::timelineDates(std::nullopt, utc(monday), utcCalendar, 600),
              (std::vector<Date>{utc(monday), utc(monday + day)}));
}

TEST(AgendaSnapshotQueries, ReminderDueTexts) {
    const Date now = utc(monday + 9 * hour);
    struct Case {
        const char* what;
        double due;
        bool isAllDay;
        DueKind kind;
    };
    // The choice goes by calendar days from today. Six days ahead is the last to use a weekday,
    // since the seventh has the same weekday as today. Going back, only yesterday has a word of
    // its own. An all-day reminder due today has no time to show, hence none.
    const std::vector<Case> cases{
        {"six days ahead", monday + 6 * day, false, DueKind::weekday},
        {"seven days ahead", monday + 7 * day, false, DueKind::date},
        {"two days back", monday - 2 * day, false, DueKind::date},
        {"yesterday", monday - day + hour, false, DueKind::yesterday},
        {"tomorrow", monday + day, true, DueKind::tomorrow},
        {"today, all day", monday, true, DueKind::none},
        {"today at a time", monday + 15 * hour, false, DueKind::time},
    };
    for (const Case& row : cases) {
        AgendaSnapshot::Reminder reminder = snapshotReminder("r", "R", row.due);
        reminder.isAllDay = row.isAllDay;
        EXPECT_EQ(AgendaSnapshot::reminderDue(reminder, now, utcCalendar).kind, row.kind) << row.what;
    }
}

TEST(AgendaSnapshotQueries, ReminderSectionsShareTheRows) {
    std::vector<AgendaSnapshot::Reminder> reminders;
    // One second apart, so the due instants differ and the order is fixed.
    for (int index = 0; index < 3; ++index)
        reminders.push_back(snapshotReminder(QStringLiteral("overdue%1").arg(index), "O",
                                             monday - 9 * day + index));
    // Its due instant, midnight, has passed by 09:00, but an all-day reminder is not overdue
    // during its own day.
    AgendaSnapshot::Reminder allDayToday = snapshotReminder("todayAllDay", "T", monday);
    allDayToday.isAllDay = true;
    reminders.push_back(allDayToday);
    reminders.push_back(snapshotReminder("todayLater", "T", monday + 20 * hour));
    for (int index = 0; index < 4; ++index)
        reminders.push_back(snapshotReminder(QStringLiteral("upcoming%1").arg(index), "U",
                                             monday + day + index));
    const AgendaSnapshot snapshot = snapshotOf({}, reminders);
    const ReminderSections sections(snapshot, utc(monday + 9 * hour), utcCalendar);
    EXPECT_EQ(sections.overdue.size(), 3u);
    EXPECT_EQ(idsOf(sections.today), (std::vector<QString>{"todayAllDay", "todayLater"}));
    EXPECT_EQ(sections.upcoming.size(), 4u);
    // Overdue and today together, 3 + 2; upcoming ones are not counted as due.
    EXPECT_EQ(sections.dueCount(), 5);
    // The limit is spent in section order: three overdue rows leave room for one of today's, and
    // upcoming, left with no rows, gets no section at all.
    const auto cut = sections.sections(4, true);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].kind, ReminderSections::Kind::overdue);
    EXPECT_EQ(cut[0].items.size(), 3u);
    EXPECT_EQ(cut[1].kind, ReminderSections::Kind::today);
    EXPECT_EQ(cut[1].items.size(), 1u);
    EXPECT_TRUE(sections.sections(0, true).empty());
    // Nine would fit all the rows, but false leaves upcoming out.
    EXPECT_EQ(sections.sections(9, false).size(), 2u);
}

TEST(AgendaSnapshotQueries, CalendarStoreFallbackHelpers) {
    AgendaSnapshot snapshot = snapshotOf({});
    // Without coversUntil there is no bound, so even 1970 is covered. Once set, the bound itself
    // is excluded.
    EXPECT_TRUE(snapshot.covers(utc(0)));
    snapshot.coversUntil = utc(monday);
    EXPECT_TRUE(snapshot.covers(utc(monday - 1)));
    EXPECT_FALSE(snapshot.covers(utc(monday)));

    EXPECT_FALSE(AgendaSnapshot::eventKitFallbackAllowed(std::nullopt));
    EXPECT_FALSE(AgendaSnapshot::eventKitFallbackAllowed(snapshot));
    // Creates an empty list. The fallback needs calendars that are known, so nullopt refuses it
    // while an empty list allows it.
    snapshot.calendars.emplace();
    EXPECT_TRUE(AgendaSnapshot::eventKitFallbackAllowed(snapshot));
    snapshot.calendars->push_back({"ms:AAA", "Work", "ana", "#000000", true});
    EXPECT_FALSE(AgendaSnapshot::eventKitFallbackAllowed(snapshot));

    Event meeting = snapshotEvent("m", "M", monday, monday + hour);
    meeting.meetingURL = QUrl(QStringLiteral("https://zoom.us/j/123"));
    meeting.meetingService = QStringLiteral("stale");
    Event plain = snapshotEvent("p", "P", monday, monday + hour);
    plain.meetingService = QStringLiteral("stale");
    AgendaSnapshot stored(utc(monday), {meeting, plain}, snapshot.calendars,
                          std::vector<AgendaSnapshot::Reminder>{});
    // The service name is worked out again from the URL: "stale" becomes Zoom for the Zoom link
    // and is cleared for the event without one. Reminders become absent, not empty.
    const AgendaSnapshot fallback = stored.asEventKitFallback(utc(monday + day));
    EXPECT_EQ(fallback.events[0].meetingService, QStringLiteral("Zoom"));
    EXPECT_FALSE(fallback.events[1].meetingService);
    EXPECT_FALSE(fallback.reminders);
    EXPECT_EQ(fallback.calendars, stored.calendars);
    EXPECT_EQ(fallback.coversUntil, utc(monday + day));
}

} // namespace
