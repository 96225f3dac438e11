/*
 * Runs the demo calendar service over fixed weeks and checks the events it generates, the edits
 * and reminders it keeps in memory, and its canned answers to other questions. The service is
 * handed a Calendar whose zone decides where days begin, and the start of the day goes into the
 * event ids. Streams are read through record(), which subscribes and collects what was sent. Edits
 * and reminders live in the service object, so a test makes its change and then reads again from
 * the same service. The last two tests cover the ORVO_DEMO switch and the choice between the demo
 * and the live service.
 */
#include "Tivani/CalendarService/DemoCalendarService.h"

#include "Tivani/CalendarService/CalendarServiceChoice.h"
#include "Tivani/CalendarService/DemoAgenda.h"
#include "tests/Tivani/CalendarService/CalendarServiceFixture.h"
#include "tests/support/TestEnvironment.h"

#include "RoridoDizi/Calendars/CalendarColor.h"
#include "platform/foundation/Calendar.h"
#include "platform/rx/LastValue.h"

#include <gtest/gtest.h>

#include <QUrl>

using orvo::app::CalendarEntityType;
using orvo::app::DemoCalendarService;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::core::EventUpdate;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::Locale;
using orvo::platform::TimeZone;
using orvo::test::at;
using orvo::test::record;
using orvo::test::ScopedEnvironment;

namespace {

// Monday 3 June 2024, 0:00 UTC: a week without a 20th.
constexpr double mondayJune3 = 1717372800;
// Seconds, kept as doubles so that quarter hours can be written as fractions: 10.25 * hour is
// 36900, or 10:15. Adding days this way fits UTC, where the clocks do not change.
constexpr double day = 86400;
constexpr double hour = 3600;

// Default filter of eventsOf. Events of a calendar whose id is not handed to the service are left
// out, so an empty list leaves out everything.
const QStringList allCalendars{"ms:demo-work", "demo-personal", "demo-family"};

// Locale and zone are fixed so that results do not hang on the machine's settings. The zone lookup
// is dereferenced at once, so the identifier must be one the time zone data knows.
Calendar calendarIn(const char* zone) {
    return Calendar(Calendar::Identifier::gregorian, Locale(QStringLiteral("pt_BR")),
                    *TimeZone::fromIdentifier(QString::fromLatin1(zone)));
}

// Reads the stream and returns a copy of the first list sent, or an empty list if nothing was
// sent. A stream that did not complete fails the calling test but does not stop it, because EXPECT
// goes on.
std::vector<EventModel> eventsOf(DemoCalendarService& service, Date from, Date to,
                                 QStringList calendars = allCalendars) {
    auto read = record(service.events(from, to, std::move(calendars)));
    EXPECT_TRUE(read.completed());
    return read.values().empty() ? std::vector<EventModel>{} : read.values().front();
}

// The external id is the bare key, without the day: the event with id daily-1717372800.0 gives
// daily here. The order of the list is kept, so comparing keys also checks the order.
QStringList keysOf(const std::vector<EventModel>& events) {
    QStringList keys;
    for (const auto& event : events)
        keys.push_back(event.externalId);
    return keys;
}

// Looks up by the full id, key and day together. The result refers into the list passed in, so
// that list has to outlive it.
const EventModel& find(const std::vector<EventModel>& events, const QString& id) {
    const auto found = std::find_if(events.begin(), events.end(),
                                    [&](const EventModel& event) { return event.id == id; });
    EXPECT_NE(found, events.end()) << id.toStdString();
    return *found;
}

// The days give 3 + 4 + 3 + 3 + 3 + 1 + 1 = 18 events. Two keys swapped within a day fail the
// comparison as surely as a lost event.
TEST(DemoCalendarService, AWeekHoldsEighteenEventsInTheirDailyOrder) {
    DemoCalendarService service(calendarIn("UTC"));
    const auto week = eventsOf(service, at(mondayJune3), at(mondayJune3 + 7 * day));
    EXPECT_EQ(keysOf(week), (QStringList{"daily", "planning", "foco",        // Monday
                                         "daily", "1on1", "cliente", "foco", // Tuesday
                                         "daily", "review", "foco",          // Wednesday
                                         "daily", "almoco", "foco",          // Thursday
                                         "daily", "retro", "foco",           // Friday
                                         "futebol",                          // Saturday
                                         "familia"}));                       // Sunday
}

// An event stays when its time overlaps the range and its calendar is among those asked. In the
// first row the daily ran from 9:00 to 9:15 and the focus block starts at 10:30, which leaves
// planning. In the last row the trip follows futebol although it starts at midnight, so all-day
// events are not put first.
TEST(DemoCalendarService, KeepsEventsThatOverlapTheRangeInTheAskedCalendars) {
    DemoCalendarService service(calendarIn("UTC"));
    struct Case {
        const char* what;
        double from;
        double to;
        QStringList calendars;
        QStringList expected;
    } cases[] = {
        {"Monday 10:00 to 10:15: daily ended, the focus block not begun",
         mondayJune3 + 10 * hour,
         mondayJune3 + 10.25 * hour,
         allCalendars,
         {"planning"}},
        {"only the personal calendar", mondayJune3, mondayJune3 + day, {"demo-personal"}, {"foco"}},
        {"no calendar asked, nothing kept", mondayJune3, mondayJune3 + day, {}, {}},
        {"the 20th on a Saturday, family only",
         1721433600,
         1721433600 + day,
         {"demo-family"},
         {"futebol", "feriado"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(keysOf(eventsOf(service, at(c.from), at(c.to), c.calendars)), c.expected);
    }
}

// Ids carry the midnight of the event's day, not its start: Monday's daily at 9:00 has 1717372800,
// which is Monday 0:00, and Tuesday's events have 1717459200, 86400 more.
TEST(DemoCalendarService, GeneratedEventsCarryTheirRowsFields) {
    DemoCalendarService service(calendarIn("UTC"));
    const auto week = eventsOf(service, at(mondayJune3), at(mondayJune3 + 7 * day));
    const double tuesday = mondayJune3 + day;

    const EventModel& daily = find(week, "daily-1717372800.0");
    EXPECT_EQ(daily.start, at(mondayJune3 + 9 * hour));
    EXPECT_EQ(daily.end, at(mondayJune3 + 9.25 * hour));
    EXPECT_EQ(daily.calendar.id, QStringLiteral("ms:demo-work"));
    EXPECT_EQ(daily.type, orvo::core::EventType::event(EventStatus::accepted));
    // The event says that it repeats but carries no rule, so a reader has to cope with an empty
    // one. seriesRecurrence() gives an empty rule for this event too.
    EXPECT_TRUE(daily.hasRecurrenceRules);
    EXPECT_FALSE(daily.recurrence);
    ASSERT_TRUE(daily.url);
    EXPECT_TRUE(daily.url->isValid());
    EXPECT_EQ(daily.url->host(), QStringLiteral("teams.microsoft.com"));
    // Notes and url have to carry the same address; changing one alone fails here.
    EXPECT_EQ(daily.notes, daily.url->toString());
    // ASSERT and not EXPECT, because the indexes up to 4 below would read past the end of a
    // shorter list.
    ASSERT_EQ(daily.participants.size(), 5u);
    EXPECT_TRUE(daily.participants[0].isOrganizer);
    EXPECT_EQ(daily.participants[1].status, EventStatus::maybe);
    EXPECT_EQ(daily.participants[4].name, QStringLiteral("Você"));
    EXPECT_TRUE(daily.participants[4].isCurrentUser);

    const EventModel& oneOnOne = find(week, "1on1-1717459200.0");
    EXPECT_EQ(oneOnOne.type, orvo::core::EventType::event(EventStatus::pending));
    ASSERT_EQ(oneOnOne.participants.size(), 2u);
    // section(' ', 0, 0) takes the first word, so the title has to end with the first name of the
    // first participant.
    EXPECT_TRUE(oneOnOne.title.endsWith(oneOnOne.participants[0].name.section(' ', 0, 0)));
    EXPECT_NE(oneOnOne.url, daily.url) << "one address per meeting";

    const EventModel& client = find(week, "cliente-1717459200.0");
    EXPECT_EQ(client.start, at(tuesday + 14.25 * hour));
    EXPECT_TRUE(client.location);
    ASSERT_EQ(client.participants.size(), 4u);
    // In the daily the current user comes last, but here the last of the four is somebody else, so
    // the position does not tell who the user is.
    EXPECT_FALSE(client.participants[3].isCurrentUser);

    const EventModel& mondayFocus = find(week, "foco-1717372800.0");
    EXPECT_EQ(mondayFocus.start, at(mondayJune3 + 10.5 * hour));
    const EventModel& lunch = find(week, "almoco-1717632000.0");
    EXPECT_EQ(lunch.location, QStringLiteral("Restaurante"));
    EXPECT_FALSE(lunch.url);
    EXPECT_FALSE(lunch.hasRecurrenceRules);
    EXPECT_TRUE(lunch.participants.empty());
}

TEST(DemoCalendarService, TheTripOnThe20thLastsTheWholeDay) {
    DemoCalendarService service(calendarIn("UTC"));
    const double saturday20 = 1721433600;
    const auto events = eventsOf(service, at(saturday20), at(saturday20 + day), {"demo-family"});
    const EventModel& trip = find(events, "feriado-1721433600.0");
    EXPECT_TRUE(trip.isAllDay);
    EXPECT_EQ(trip.start, at(saturday20));
    // One second short of the next midnight: 1721433600 + 86400 - 1 = 1721519999. The trip
    // therefore ends within the 20th and does not reach into Sunday.
    EXPECT_EQ(trip.end, at(saturday20 + day - 1));
}

TEST(DemoCalendarService, DaysFollowTheCalendarsZoneAcrossAMidnightGap) {
    // 4 November 2018 began at 1:00 in São Paulo: the clocks skipped midnight.
    const Calendar saoPaulo = calendarIn("America/Sao_Paulo");
    DemoCalendarService service(saoPaulo);
    const Date saturday = *saoPaulo.date({.year = 2018, .month = 11, .day = 3});
    const Date tuesday = *saoPaulo.date({.year = 2018, .month = 11, .day = 6});
    const auto events = eventsOf(service, saturday, tuesday);

    // Midnight of this day is a time that did not exist, so noon is asked for and taken back to
    // the start of the day. That is 1:00, or 1541300400, which makes the id familia-1541300400.0.
    const Date sunday =
        saoPaulo.startOfDay(*saoPaulo.date({.year = 2018, .month = 11, .day = 4, .hour = 12}));
    // Sunday had 23 hours, so adding 86400 seconds to its start would give Monday 1:00 and another
    // id. Days have to be stepped through the calendar, not by seconds.
    const Date monday = *saoPaulo.date({.year = 2018, .month = 11, .day = 5});
    EXPECT_EQ(keysOf(events), (QStringList{"futebol", "familia", "daily", "planning", "foco"}));
    EXPECT_EQ(events[1].id, orvo::app::demo::eventId("familia", sunday));
    EXPECT_EQ(events[2].id, orvo::app::demo::eventId("daily", monday));
    EXPECT_EQ(events[2].start, *saoPaulo.date({.year = 2018, .month = 11, .day = 5, .hour = 9}));
}

// The number keeps a fraction even when it is whole. Callers hand this text back to updateEvent()
// and find their event by it, so its format must stay as it is.
TEST(DemoCalendarService, IdentifiersWriteTheDaysStartWithAFraction) {
    struct Case {
        double seconds;
        QString expected;
    } cases[] = {
        {1718582400, "daily-1718582400.0"},
        {0, "daily-0.0"},
        {-86400, "daily-86400.0"},
        {1.5, "daily-1.5"},
    };
    // The dash that joins key and number is followed by the number's own minus sign, so a day
    // before 1970 has two dashes in a row.
    cases[2].expected = "daily--86400.0";
    for (const Case& c : cases)
        EXPECT_EQ(orvo::app::demo::eventId("daily", at(c.seconds)), c.expected);
}

TEST(DemoCalendarService, AnEditShowsOnThatOccurrenceAtTheNextRead) {
    DemoCalendarService service(calendarIn("UTC"));
    const double wednesday = mondayJune3 + 2 * day;
    const Date weekEnd = at(mondayJune3 + 7 * day);
    // Called before the edit but recorded after it. The list is made at the call and not at
    // subscription, which is why it still shows 9:00 at the end.
    const auto before = service.events(at(mondayJune3), weekEnd, allCalendars);

    // Wednesday's daily moves from 9:00 to 11:00 and gets a room. Fields left unset in the update,
    // such as the title, keep their old values.
    EventUpdate move;
    move.start = at(wednesday + 11 * hour);
    move.end = at(wednesday + 11.25 * hour);
    move.location = QStringLiteral("Sala 2");
    // Never subscribed: the edit is kept all the same.
    (void)service.updateEvent("daily-1717545600.0", at(0), move,
                              orvo::core::EventDeletionScope::futureEvents);

    const auto after = eventsOf(service, at(mondayJune3), weekEnd);
    const EventModel& moved = find(after, "daily-1717545600.0");
    EXPECT_EQ(moved.start, at(wednesday + 11 * hour));
    EXPECT_EQ(moved.end, at(wednesday + 11.25 * hour));
    EXPECT_EQ(moved.location, QStringLiteral("Sala 2"));
    EXPECT_EQ(moved.title, QStringLiteral("Daily do time"));
    // Thursday's daily stays at 9:00 although the edit asked for futureEvents: the change lands on
    // the one occurrence the id names. The at(0) passed along makes no difference to that.
    EXPECT_EQ(find(after, "daily-1717632000.0").start, at(wednesday + day + 9 * hour));

    auto earlier = record(before);
    EXPECT_EQ(find(earlier.values().at(0), "daily-1717545600.0").start, at(wednesday + 9 * hour))
        << "a list read before the edit stays as it was";
}

TEST(DemoCalendarService, AnEditToAllDayKeepsTheTimesButTakesTheTitle) {
    DemoCalendarService service(calendarIn("UTC"));
    EventUpdate update;
    update.title = QStringLiteral("Daily remota");
    update.start = at(mondayJune3);
    update.end = at(mondayJune3 + day);
    // This flag makes the service pass over the start and end given above. Without that, the daily
    // would show from midnight to midnight; it stays at 9:00 and timed.
    update.isAllDay = true;
    auto saved = record(service.updateEvent("daily-1717372800.0", at(0), update,
                                            orvo::core::EventDeletionScope::thisEvent));
    EXPECT_TRUE(saved.completed());

    const auto events = eventsOf(service, at(mondayJune3), at(mondayJune3 + day));
    const EventModel& daily = find(events, "daily-1717372800.0");
    EXPECT_EQ(daily.title, QStringLiteral("Daily remota"));
    EXPECT_EQ(daily.start, at(mondayJune3 + 9 * hour));
    EXPECT_FALSE(daily.isAllDay);
}

TEST(DemoCalendarService, AnEditCanMoveAnEventOutOfTheRangeAsked) {
    DemoCalendarService service(calendarIn("UTC"));
    EventUpdate move;
    move.start = at(mondayJune3 + 20 * hour);
    move.end = at(mondayJune3 + 21 * hour);
    (void)service.updateEvent("planning-1717372800.0", at(0), move,
                              orvo::core::EventDeletionScope::thisEvent);
    // The range is held against the edited times. Planning now runs from 20:00 to 21:00, so the
    // window from 10:00 to 10:15, which held nothing else, is empty.
    EXPECT_EQ(
        keysOf(eventsOf(service, at(mondayJune3 + 10 * hour), at(mondayJune3 + 10.25 * hour))),
        QStringList{});
}

TEST(DemoCalendarService, AnswersEveryOtherQuestionFromItsFixedData) {
    DemoCalendarService service(calendarIn("UTC"));

    auto calendars = record(service.calendars());
    auto forReminders = record(service.calendars(CalendarEntityType::reminder));
    ASSERT_EQ(calendars.values().size(), 1u);
    const auto& list = calendars.values()[0];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, QStringLiteral("ms:demo-work"));
    EXPECT_EQ(list[0].account.title, QStringLiteral("Microsoft 365"));
    EXPECT_EQ(list[0].colorValue, orvo::core::CalendarColor::srgb(52.0 / 255.0, 0.6, 1.0, 1.0));
    EXPECT_EQ(list[1].title, QStringLiteral("Pessoal"));
    EXPECT_EQ(list[1].colorValue, orvo::core::CalendarColor::systemGreen);
    EXPECT_EQ(list[2].title, QStringLiteral("Família"));
    EXPECT_EQ(list[2].colorValue, orvo::core::CalendarColor::systemOrange);
    // The entity type makes no difference: a question about reminders gets the same three
    // calendars.
    EXPECT_EQ(forReminders.values(), calendars.values());

    EXPECT_EQ(service.defaultCalendar(CalendarEntityType::reminder), list[0]);
    ASSERT_TRUE(service.microsoftAccount());
    EXPECT_EQ(service.microsoftAccount()->name, QStringLiteral("Demo"));
    EXPECT_EQ(service.microsoftAccount()->email, list[0].account.email);
    EXPECT_TRUE(service.supportsTeams("demo-family"));
    EXPECT_TRUE(service.supportsAttendees("ms:demo-work"));
    EXPECT_FALSE(service.supportsAttendees("demo-personal"));
    EXPECT_FALSE(service.isCalendarListUnavailable());
    EXPECT_FALSE(service.meetingTimeFinder());

    auto meeting = record(service.createMeeting({}));
    EXPECT_EQ(meeting.values(), std::vector{orvo::core::MeetingResult{}});
    auto recurrence = record(service.seriesRecurrence("daily-1717372800.0"));
    EXPECT_EQ(recurrence.values(),
              std::vector<std::optional<orvo::core::EventRecurrence>>{std::nullopt});
    auto deleted = record(service.deleteEvent("daily-1717372800.0", at(0),
                                              orvo::core::EventDeletionScope::thisEvent));
    // Dated at(0), in 1970, so this reminder stays out of the Monday read below, which has to
    // count the three generated events.
    auto reminder = record(service.createReminder("x", "demo-family", at(0), false, {}));
    EXPECT_TRUE(deleted.completed() && reminder.completed());
    EXPECT_EQ(eventsOf(service, at(mondayJune3), at(mondayJune3 + day)).size(), 3u)
        << "deleting changes nothing";

    // Recorded after the reminder was made and still empty, so earlier changes are not replayed.
    // Moving this line above createReminder() would catch that reminder's change.
    auto changes = record(service.changeObservable());
    auto report =
        record(service.eventsReportingGaps(at(mondayJune3), at(mondayJune3 + day), allCalendars));
    service.requestAccess();
    EXPECT_TRUE(changes.isEmpty());
    ASSERT_EQ(report.values().size(), 1u);
    EXPECT_EQ(report.values()[0].events.size(), 3u);
    EXPECT_TRUE(report.values()[0].missing.isEmpty());
}

// Demo mode makes, completes and moves reminders in memory, so the reminder editor and menu
// work in it as they do over a real store.
TEST(DemoCalendarService, RemindersMadeInTheDemoListCompleteAndMoveWithAChangeEach) {
    DemoCalendarService service(calendarIn("UTC"));
    // Recorded before the first write so that it counts them: one for the creation, one for
    // completing and one for the move make the three at the end.
    auto changes = record(service.changeObservable());
    const auto created =
        service.createReminder("Call Ana", "demo-family", at(mondayJune3 + 10 * hour), false,
                               QStringLiteral("About the trip"));
    EXPECT_TRUE(changes.isEmpty()) << "nothing is written before the stream is subscribed";
    EXPECT_TRUE(record(created).completed());
    // An unknown list id completes without an error and without a change, so the count below is
    // still one.
    EXPECT_TRUE(
        record(service.createReminder("x", "no-such-list", at(mondayJune3), true, {})).completed());
    ASSERT_EQ(changes.values().size(), 1u);

    // No generated event falls in demo-family on this Monday, so the single item is the reminder.
    auto listed = eventsOf(service, at(mondayJune3), at(mondayJune3 + day), {"demo-family"});
    ASSERT_EQ(listed.size(), 1u);
    // A copy, because listed is assigned again below while the id is still needed.
    const EventModel made = listed.front();
    EXPECT_EQ(made.title, QStringLiteral("Call Ana"));
    EXPECT_EQ(made.notes, QStringLiteral("About the trip"));
    EXPECT_EQ(made.start, at(mondayJune3 + 10 * hour));
    EXPECT_EQ(made.type, orvo::core::EventType::reminder(false));
    for (const EventModel& other :
         eventsOf(service, at(mondayJune3), at(mondayJune3 + day), {"demo-personal"}))
        EXPECT_NE(other.id, made.id) << "only its own list shows it";

    EXPECT_TRUE(record(service.completeReminder(made.id, true)).completed());
    listed = eventsOf(service, at(mondayJune3), at(mondayJune3 + day), {"demo-family"});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().type, orvo::core::EventType::reminder(true));

    // The last argument asks for a whole day, so 15:00 is dropped and the reminder starts on
    // Tuesday at 0:00. The move also reopens it: completed just before, it comes back as
    // reminder(false).
    EXPECT_TRUE(record(service.rescheduleReminder(made.id, at(mondayJune3 + day + 15 * hour), true))
                    .completed());
    listed = eventsOf(service, at(mondayJune3 + day), at(mondayJune3 + 2 * day), {"demo-family"});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().start, at(mondayJune3 + day));
    EXPECT_TRUE(listed.front().isAllDay);
    EXPECT_EQ(listed.front().type, orvo::core::EventType::reminder(false));
    EXPECT_TRUE(record(service.completeReminder("daily-1717372800.0", true)).completed());
    EXPECT_EQ(changes.values().size(), 3u) << "an item the demo did not make changes nothing";
}

// Part of a name or address is enough for a match. Case is ignored in names but counts in
// addresses, so an address typed in upper case finds nobody.
TEST(DemoCalendarService, AttendeeSearchMatchesNamesInAnyCaseAndAddressesAsTyped) {
    DemoCalendarService service;
    struct Case {
        const char* what;
        QString query;
        std::size_t expected;
    } cases[] = {
        {"the start of a name in another case", "aNA", 1},
        {"a part of an address", "bruno.carvalho@", 1},
        {"an address in upper case", "ANA.RIBEIRO@ORVO-DEMO.EXAMPLE", 0},
        {"both share the domain", "orvo-demo.example", 2},
        {"empty text", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto found = record(service.searchAttendees(c.query));
        // A search without matches still sends one list, an empty one, so the caller gets an
        // answer.
        ASSERT_EQ(found.values().size(), 1u);
        EXPECT_EQ(found.values()[0].size(), c.expected);
    }
}

TEST(DemoCalendarService, DemoModeNeedsExactlyOne) {
    struct Case {
        const char* value;
        bool enabled;
    } cases[] = {{"1", true},   {"true", false}, {"yes", false},
                 {"01", false}, {"", false},     {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        // A null value stands for an unset variable and counts as off. The value is compared as
        // text: 01 equals 1 as a number but does not switch demo mode on.
        ScopedEnvironment environment{{"ORVO_DEMO", c.value}};
        EXPECT_EQ(DemoCalendarService::isEnabled(), c.enabled);
    }
}

TEST(CalendarServiceChoice, DemoModeBuildsNothingLive) {
    int liveBuilt = 0;
    // Also returns a demo service, so the type of the result could not tell the two branches
    // apart. The count of calls does.
    const auto makeLive = [&]() -> std::shared_ptr<orvo::app::CalendarServiceProviding> {
        ++liveBuilt;
        return std::make_shared<DemoCalendarService>();
    };
    {
        ScopedEnvironment environment{{"ORVO_DEMO", "1"}};
        const auto chosen =
            orvo::app::chooseCalendarService(DemoCalendarService::isEnabled(), makeLive);
        EXPECT_TRUE(std::dynamic_pointer_cast<DemoCalendarService>(chosen));
        EXPECT_EQ(liveBuilt, 0);
    }
    {
        // With demo mode off the builder has to run, and since the count was still 0 after the
        // block above, 1 means a single call.
        ScopedEnvironment environment{{"ORVO_DEMO", "0"}};
        const auto chosen =
            orvo::app::chooseCalendarService(DemoCalendarService::isEnabled(), makeLive);
        EXPECT_TRUE(chosen);
        EXPECT_EQ(liveBuilt, 1);
    }
}

} // namespace
