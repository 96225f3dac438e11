/*
 * Tests how calendar files on disk become CalendarModel and EventModel values. A test writes
 * iCalendar text into folders of the fixture's local store, awaits reads on the event source for a
 * span and a set of calendars, and compares the mapped fields. Other tests vary the access rights,
 * or write files while an observer counts the change signals. Expected times come from two
 * helpers: at gives Prague wall time and utc gives UTC, so 10:00 in January with at is 09:00 with
 * utc.
 */
#include "tests/RoridoDizi/EventKit/LocalSourceFixture.h"

#include "RoridoDizi/EventKit/NoEventKitPrivateExtras.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvo;
using namespace orvo::core;
using orvo::platform::Date;
using orvo::platform::calendarstore::AuthorizationStatus;
using orvo::platform::calendarstore::EntityType;
using orvo::test::utc;

namespace {

// Adds a lookup by title to the fixture, which supplies the calendars personal/home and
// personal/tasks that these tests use without making them.
class EventKitRead : public orvo::test::LocalSourceFixture {
protected:
    // Gives the first item with that title, so titles within one test must differ. The reference
    // points into items, so the vector has to outlive it; do not pass a temporary.
    const EventModel& only(const std::vector<EventModel>& items, const QString& title) {
        const auto found = std::find_if(items.begin(), items.end(), [&](const EventModel& item) {
            return item.title == title;
        });
        EXPECT_NE(found, items.end()) << title.toStdString();
        // Returned when nothing matches: EXPECT does not stop the test, and dereferencing end()
        // would be undefined.
        static const EventModel none;
        return found == items.end() ? none : *found;
    }
};

TEST_F(EventKitRead, CalendarsCarryTheirAccountColourAndRights) {
    makeAccount(QStringLiteral("work"), {{QStringLiteral("displayname"), "Work"},
                                         {QStringLiteral("type"), "caldav"},
                                         {QStringLiteral("email"), "me@work.example"}});
    // A calendar of both kinds, read-only and subscribed. It is listed with the others but must be
    // missing from the writable ones checked at the end.
    makeCalendar(QStringLiteral("work"), QStringLiteral("team"),
                 {{QStringLiteral("displayname"), "Team"},
                  {QStringLiteral("components"), "VEVENT, VTODO"},
                  {QStringLiteral("readonly"), ""},
                  {QStringLiteral("subscribed"), "true"}});
    // The colour digits are red, green, blue and then alpha: 33 is 51/255 = 0.2, 66 is 0.4, 99 is
    // 0.6 and 80 is 128/255. QColor would read eight digits with alpha first.
    makeCalendar(QStringLiteral("work"), QStringLiteral("mine"),
                 {{QStringLiteral("displayname"), "Mine"},
                  {QStringLiteral("components"), "VEVENT"},
                  {QStringLiteral("color"), "#33669980"}});

    const auto calendars = await(source().calendars());
    QStringList ids;
    for (const auto& calendar : calendars)
        ids.append(calendar.id);
    // Event calendars first, then the lists; a calendar of both kinds is listed once.
    EXPECT_EQ(ids, (QStringList{"personal/home", "work/mine", "work/team", "personal/tasks"}));

    struct Case {
        const char* id;
        CalendarModel expected;
    } cases[] = {
        {"personal/home",
         {"personal/home",
          {"Others", "me@example.com"},
          "Home",
          CalendarColor::srgb(1, 136.0 / 255, 0, 1),
          false,
          true}},
        {"work/mine",
         {"work/mine",
          {"Work", "me@work.example"},
          "Mine",
          CalendarColor::srgb(0.2, 0.4, 0.6, 128.0 / 255),
          false,
          true}},
        // Calendars that also hold reminders name no account address; no colour follows the accent.
        {"work/team",
         {"work/team", {"Work", std::nullopt}, "Team", CalendarColor::controlAccent, true, false}},
        {"personal/tasks",
         {"personal/tasks",
          {"Others", std::nullopt},
          "Tasks",
          CalendarColor::controlAccent,
          false,
          true}},
    };
    for (const auto& c : cases) {
        const auto found =
            std::find_if(calendars.begin(), calendars.end(), [&](const CalendarModel& calendar) {
                return calendar.id == QLatin1String(c.id);
            });
        ASSERT_NE(found, calendars.end()) << c.id;
        EXPECT_EQ(*found, c.expected) << c.id;
    }

    // Two remain for events, personal/home and then work/mine. The size is asserted because index
    // 1 is read next.
    const auto writable = await(source().writableCalendars(EntityType::event));
    ASSERT_EQ(writable.size(), 2u);
    EXPECT_EQ(writable[1].id, QStringLiteral("work/mine"));
    EXPECT_EQ(source().currentDefaultCalendar(EntityType::reminder)->id,
              QStringLiteral("personal/tasks"));
    EXPECT_EQ(await(source().defaultCalendar(EntityType::event))->id,
              QStringLiteral("personal/home"));
}

// Of the four alarms, the two that count back from the start are kept, in file order and in
// seconds: -PT15M is -900 and -PT1H is -3600. The PT0S one is left out because it is tied to a
// place.
TEST_F(EventKitRead, AnEventMapsEveryField) {
    // Two separate things are tentative here. PARTSTAT on the attendee with the account's own
    // address makes the event's type maybe, while X-MICROSOFT-CDO-BUSYSTATUS makes its
    // availability tentative.
    writeItem(
        homePath, QStringLiteral("meeting.ics"),
        "BEGIN:VEVENT\r\nUID:meeting-1\r\nDTSTAMP:20260101T000000Z\r\n"
        "DTSTART;TZID=Europe/Prague:20260120T100000\r\nDTEND;TZID=Europe/Prague:20260120T110000\r\n"
        "SUMMARY:Planning\r\nLOCATION:Room "
        "1\r\nDESCRIPTION:Agenda\r\nURL:https://example.com/plan\r\n"
        "GEO:50.08;14.42\r\nX-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE\r\n"
        "ORGANIZER;CN=Boss:mailto:boss@example.com\r\n"
        "ATTENDEE;CN=Me;PARTSTAT=TENTATIVE:mailto:me@example.com\r\n"
        "ATTENDEE;PARTSTAT=DELEGATED:mailto:mailto:ann@example.com\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;VALUE=DATE-TIME:20260120T080000Z\r\nEND:"
        "VALARM\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:PT0S\r\nX-APPLE-PROXIMITY:ARRIVE\r\nEND:"
        "VALARM\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\n"
        "END:VEVENT\r\n");
    const auto events = eventsBetween(at(2026, 1, 20), at(2026, 1, 21));
    ASSERT_EQ(events.size(), 1u);
    const EventModel& event = events.front();
    // The id is the file's place, made of account, calendar and file name, while externalId is the
    // UID inside the file.
    EXPECT_EQ(event.id, QStringLiteral("personal/home/meeting.ics"));
    EXPECT_EQ(event.externalId, QStringLiteral("meeting-1"));
    EXPECT_EQ(event.start, at(2026, 1, 20, 10));
    EXPECT_EQ(event.end, at(2026, 1, 20, 11));
    EXPECT_EQ(event.title, QStringLiteral("Planning"));
    EXPECT_EQ(event.location, QStringLiteral("Room 1"));
    EXPECT_EQ(event.notes, QStringLiteral("Agenda"));
    EXPECT_EQ(event.url, QUrl(QStringLiteral("https://example.com/plan")));
    EXPECT_EQ(event.coordinates, (Coordinates{50.08, 14.42}));
    EXPECT_FALSE(event.isAllDay);
    EXPECT_EQ(event.type, EventType::event(EventStatus::maybe));
    EXPECT_EQ(event.calendar.title, QStringLiteral("Home"));
    EXPECT_EQ(event.timeZone, orvo::test::zone("Europe/Prague"));
    EXPECT_FALSE(event.hasRecurrenceRules);
    EXPECT_FALSE(event.recurrence);
    // Alarms at a fixed time or on a place are not offsets.
    EXPECT_EQ(event.alertOffsets, (std::vector<double>{-900, -3600}));
    EXPECT_EQ(event.availability, EventAvailability::tentative);
    // The organizer, not among the attendees, comes last; a nameless attendee is named by
    // the address with every "mailto:" removed; a delegated answer reads as unknown.
    ASSERT_EQ(event.participants.size(), 3u);
    EXPECT_EQ(event.participants[0],
              (Participant{"Me", EventStatus::maybe, false, true, "me@example.com"}));
    EXPECT_EQ(event.participants[1].name, QStringLiteral("ann@example.com"));
    EXPECT_EQ(event.participants[1].status, EventStatus::unknown);
    EXPECT_FALSE(event.participants[1].isCurrentUser);
    EXPECT_EQ(event.participants[2].name, QStringLiteral("Boss"));
    EXPECT_TRUE(event.participants[2].isOrganizer);
    EXPECT_EQ(event.participants[2].email, QStringLiteral("boss@example.com"));
}

TEST_F(EventKitRead, TimedEventsFromMidnightToALaterMidnightReadAsAllDay) {
    // A midnight start alone is not enough. From 00:00 on the 20th, an end at 23:59 on the 21st
    // counts as all-day, but an end at 00:00 on the 21st, exactly one day, stays timed.
    struct Case {
        const char* what;
        const char* start;
        const char* end;
        bool isAllDay;
    } cases[] = {
        {"midnight to midnight two days later", "20260120T000000", "20260122T000000", true},
        {"midnight to 23:59 of the next day", "20260120T000000", "20260121T235900", true},
        {"midnight to the next midnight is one day", "20260120T000000", "20260121T000000", false},
        {"from the morning", "20260120T080000", "20260122T000000", false},
    };
    int index = 0;
    for (const auto& c : cases) {
        // The description doubles as the SUMMARY, which lets the later loop find each event by
        // title in one shared read.
        const QByteArray text = QByteArray("BEGIN:VEVENT\r\nUID:t") + QByteArray::number(index) +
                                "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + c.what +
                                "\r\nDTSTART;TZID=Europe/Prague:" + c.start +
                                "\r\nDTEND;TZID=Europe/Prague:" + c.end + "\r\nEND:VEVENT\r\n";
        // index rises here, after text was built with the same value, so UID t0 goes into t0.ics
        // and the next row gets fresh names for both.
        writeItem(homePath, QStringLiteral("t%1.ics").arg(index++), text.constData());
    }
    const auto events = eventsBetween(at(2026, 1, 19), at(2026, 1, 25));
    for (const auto& c : cases)
        EXPECT_EQ(only(events, QString::fromLatin1(c.what)).isAllDay, c.isAllDay) << c.what;
}

TEST_F(EventKitRead, RemindersMapDueDatePriorityAndExtras) {
    writeItem(
        tasksPath, QStringLiteral("call.ics"),
        "BEGIN:VTODO\r\nUID:call\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Call\r\n"
        "DUE;TZID=Europe/Prague:20260120T093000\r\nPRIORITY:5\r\nURL:https://example.com/call\r\n"
        "X-ORVO-FLAGGED:TRUE\r\nCATEGORIES:zeta,alpha\r\nEND:VTODO\r\n");
    writeItem(tasksPath, QStringLiteral("pay.ics"),
              "BEGIN:VTODO\r\nUID:pay\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Pay\r\nDUE;VALUE=DATE:"
              "20260121\r\n"
              "PRIORITY:9\r\nEND:VTODO\r\n");
    writeItem(tasksPath, QStringLiteral("done.ics"),
              "BEGIN:VTODO\r\nUID:done\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Done\r\nDUE;VALUE="
              "DATE:20260101\r\n"
              "STATUS:COMPLETED\r\nCOMPLETED:20260120T120000Z\r\nPRIORITY:2\r\nEND:VTODO\r\n");
    writeItem(tasksPath, QStringLiteral("someday.ics"),
              "BEGIN:VTODO\r\nUID:someday\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Someday\r\nEND:"
              "VTODO\r\n");

    // Three of the four files come back: Someday has no due date, so nothing places it in the
    // window.
    const auto items = eventsBetween(at(2026, 1, 19), at(2026, 1, 22));
    ASSERT_EQ(items.size(), 3u);
    const EventModel& call = only(items, QStringLiteral("Call"));
    EXPECT_FALSE(call.isAllDay);
    EXPECT_EQ(call.start, at(2026, 1, 20, 9, 30));
    // A due time has no length, so the item is given the rest of its day, up to the last second of
    // 20 January.
    EXPECT_EQ(call.end, at(2026, 1, 20, 23, 59, 59));
    EXPECT_EQ(call.type, EventType::reminder(false));
    // PRIORITY runs from 1, the highest, to 9 in iCalendar: 5 reads as medium here, 9 as low and 2
    // as high.
    EXPECT_EQ(call.priority, Priority::medium);
    EXPECT_EQ(call.url, QUrl(QStringLiteral("https://example.com/call")));
    EXPECT_TRUE(call.flagged);
    EXPECT_EQ(call.tags, (QStringList{"alpha", "zeta"}));
    const EventModel& pay = only(items, QStringLiteral("Pay"));
    EXPECT_TRUE(pay.isAllDay);
    EXPECT_EQ(pay.start, at(2026, 1, 21));
    EXPECT_EQ(pay.priority, Priority::low);
    // Completed in the window, though due long before.
    const EventModel& done = only(items, QStringLiteral("Done"));
    EXPECT_EQ(done.type, EventType::reminder(true));
    EXPECT_EQ(done.priority, Priority::high);

    // Open reminders due before a date, with or without a due date of their own.
    const auto open = await(source().reminders(at(2026, 1, 21), std::nullopt));
    // Pay, due at midnight on the 21st, is not before the limit, Done is completed, and Someday is
    // not returned either.
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.front().title, QStringLiteral("Call"));
    // The second argument selects calendars: nullopt sets no limit, while personal/home holds no
    // reminders and so gives nothing even with the later date.
    EXPECT_TRUE(await(source().reminders(at(2026, 2, 1), QStringList{"personal/home"})).empty());
}

TEST_F(EventKitRead, ASeriesExpandsInItsWallTimeAcrossADaylightSavingChange) {
    // Sundays at 09:00 in Prague from 15 March 2026; summer time starts on 29 March. The
    // 22 March occurrence is removed, the 5 April one moved to 11:00.
    writeItem(
        homePath, QStringLiteral("run.ics"),
        "BEGIN:VEVENT\r\nUID:run\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Run\r\n"
        "DTSTART;TZID=Europe/Prague:20260315T090000\r\nDTEND;TZID=Europe/Prague:20260315T100000\r\n"
        "RRULE:FREQ=WEEKLY;BYDAY=SU;UNTIL=20260426T070000Z\r\n"
        "EXDATE;TZID=Europe/Prague:20260322T090000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:run\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Run late\r\n"
        "RECURRENCE-ID;TZID=Europe/Prague:20260405T090000\r\n"
        "DTSTART;TZID=Europe/Prague:20260405T110000\r\nDTEND;TZID=Europe/Prague:20260405T120000\r\n"
        "END:VEVENT\r\n");
    // UNTIL is 07:00 UTC on 26 April, the exact start of the last run, and it is inclusive, so
    // that Sunday still appears.
    const auto events = eventsBetween(at(2026, 3, 1), at(2026, 5, 1));
    std::vector<std::pair<Date, QString>> seen;
    for (const auto& event : events)
        seen.emplace_back(event.start, event.title);
    // Seven Sundays from 15 March to 26 April, less the removed one, leave six items. 09:00 in
    // Prague is 08:00 UTC on 15 March and 07:00 UTC from 29 March on, and the moved 11:00 is 09:00
    // UTC.
    EXPECT_EQ(seen, (std::vector<std::pair<Date, QString>>{
                        {utc(2026, 3, 15, 8), "Run"},
                        {utc(2026, 3, 29, 7), "Run"},
                        {utc(2026, 4, 5, 9), "Run late"},
                        {utc(2026, 4, 12, 7), "Run"},
                        {utc(2026, 4, 19, 7), "Run"},
                        {utc(2026, 4, 26, 7), "Run"},
                    }));
    // The moved occurrence is checked too: it has its own title and times but keeps the file's id
    // and the rule of the series.
    for (const auto& event : events) {
        EXPECT_EQ(event.id, QStringLiteral("personal/home/run.ics"));
        EXPECT_TRUE(event.hasRecurrenceRules) << event.title.toStdString();
        ASSERT_TRUE(event.recurrence);
        EXPECT_EQ(event.recurrence->frequency, EventRecurrence::Frequency::weekly);
        // Weekdays are numbered with Sunday as 1.
        EXPECT_EQ(event.recurrence->weekdays, std::vector<int>{1});
        // The end is kept as a day: UNTIL, 09:00 in Prague, becomes midnight of 26 April.
        EXPECT_EQ(event.recurrence->end, EventRecurrence::End::until(at(2026, 4, 26)));
    }
}

TEST_F(EventKitRead, ReadsFollowTheAccessOfEachKind) {
    writeItem(homePath, QStringLiteral("a.ics"),
              "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:A\r\n"
              "DTSTART:20260120T100000Z\r\nDTEND:20260120T110000Z\r\nEND:VEVENT\r\n");
    writeItem(tasksPath, QStringLiteral("b.ics"),
              "BEGIN:VTODO\r\nUID:b\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:B\r\nDUE;VALUE=DATE:"
              "20260120\r\nEND:VTODO\r\n");
    // There is one event calendar and one reminder list, holding one item apiece, so both counts
    // equal the number of kinds with full access.
    struct Case {
        const char* what;
        AuthorizationStatus events;
        AuthorizationStatus reminders;
        EventKitAuthorization expected;
        std::size_t calendars;
        std::size_t items;
    } cases[] = {
        {"both granted",
         AuthorizationStatus::fullAccess,
         AuthorizationStatus::fullAccess,
         {EventKitAccess::granted, EventKitAccess::granted},
         2,
         2},
        {"write-only events count as none",
         AuthorizationStatus::writeOnly,
         AuthorizationStatus::fullAccess,
         {EventKitAccess::denied, EventKitAccess::granted},
         1,
         1},
        {"restricted reminders",
         AuthorizationStatus::fullAccess,
         AuthorizationStatus::restricted,
         {EventKitAccess::granted, EventKitAccess::denied},
         1,
         1},
        {"undecided",
         AuthorizationStatus::notDetermined,
         AuthorizationStatus::denied,
         {EventKitAccess::notDetermined, EventKitAccess::denied},
         0,
         0},
    };
    for (const auto& c : cases) {
        // The lambda answers with the row's status for each kind. It keeps a reference to c, so
        // limited must not outlive the loop body that creates it.
        auto limited =
            makeSource(std::make_shared<NoEventKitPrivateExtras>(), [&c](EntityType type) {
                return type == EntityType::event ? c.events : c.reminders;
            });
        EXPECT_EQ(limited->authorization(), c.expected) << c.what;
        // A request is due while a kind is undecided; a denied kind does not call for one, so just
        // the last row gives true.
        EXPECT_EQ(limited->authorization().needsRequest(),
                  c.expected.calendars == EventKitAccess::notDetermined ||
                      c.expected.reminders == EventKitAccess::notDetermined)
            << c.what;
        EXPECT_EQ(await(limited->calendars()).size(), c.calendars) << c.what;
        // Both ids are passed in every row, so a smaller result comes from the access check and
        // not from the selection.
        EXPECT_EQ(await(limited->events(at(2026, 1, 19), at(2026, 1, 22),
                                        {"personal/home", "personal/tasks"}))
                      .size(),
                  c.items)
            << c.what;
    }
}

TEST_F(EventKitRead, TheConsentFileDecidesAndRequestsAskOnlyWhatIsUndecided) {
    // Reminders are settled by this file; events are not mentioned in it and stay undecided until
    // the prompt answers.
    writeFile(consentPath(), R"({"reminders": "granted"})");
    std::vector<EntityType> asked;
    auto prompting = options();
    // Records the kind and refuses, which turns an undecided kind into a denied one. asked is
    // declared before the stores and the source because the prompt refers to it.
    prompting.accessPrompt = [&asked](EntityType type) -> QCoro::Task<bool> {
        asked.push_back(type);
        co_return false;
    };
    auto ownStore = std::shared_ptr<platform::calendarstore::CalendarStore>(makeStore(prompting));
    EventKitSource asking(ownStore, std::make_shared<NoEventKitPrivateExtras>(), dates,
                          QStringLiteral("Others"));
    int signals = 0;
    const auto observation = asking.observeChanges([&signals] { ++signals; });
    EXPECT_EQ(asking.authorization(),
              (EventKitAuthorization{EventKitAccess::notDetermined, EventKitAccess::granted}));

    EXPECT_EQ(await(asking.requestAccess()),
              (EventKitAuthorization{EventKitAccess::denied, EventKitAccess::granted}));
    EXPECT_EQ(asked, std::vector<EntityType>{EntityType::event});
    EXPECT_EQ(signals, 1);
    // Both decided: nothing is asked, and the change is still announced.
    EXPECT_EQ(await(asking.requestAccess()),
              (EventKitAuthorization{EventKitAccess::denied, EventKitAccess::granted}));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(signals, 2);
    // Asking for one kind that is already granted returns its state without a prompt or a signal,
    // unlike the request for both kinds above.
    EXPECT_EQ(await(asking.requestAccess(EntityType::reminder)), EventKitAccess::granted);
    EXPECT_EQ(signals, 2);
    EXPECT_TRUE(await(asking.events(at(2026, 1, 1), at(2026, 2, 1), {"personal/home"})).empty());
    // The user's explicit request asks again after the refusal, and announces the outcome.
    EXPECT_EQ(await(asking.requestAccessAgain(EntityType::event)), EventKitAccess::denied);
    EXPECT_EQ(asked, (std::vector<EntityType>{EntityType::event, EntityType::event}));
    EXPECT_EQ(signals, 3);
}

TEST_F(EventKitRead, ChangesByOtherProgramsAndByTheSourceAreAnnounced) {
    int signals = 0;
    const auto observation = source().observeChanges([&signals] { ++signals; });
    writeItem(homePath, QStringLiteral("outside.ics"),
              "BEGIN:VEVENT\r\nUID:o\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Outside\r\n"
              "DTSTART:20260120T100000Z\r\nDTEND:20260120T110000Z\r\nEND:VEVENT\r\n");
    EXPECT_TRUE(runUntil([&] { return signals >= 1; }));
    EXPECT_EQ(eventsBetween(at(2026, 1, 20), at(2026, 1, 21)).size(), 1u);
    // Lets late notices of the first file arrive before the count is taken; otherwise one of them
    // could pass for a signal of the new reminder.
    runFor(std::chrono::milliseconds(100));
    const int settled = signals;

    await(source().createReminder(QStringLiteral("Buy milk"), QStringLiteral("personal/tasks"),
                                  at(2026, 1, 20, 18), false, std::nullopt));
    // The source's own signal at once, the store's notice of the write a moment later.
    EXPECT_GE(signals, settled + 1);
    EXPECT_TRUE(runUntil([&] { return signals >= settled + 2; }));
    // The same pause again, so that the check after cancel concerns the later file and not the
    // reminder.
    runFor(std::chrono::milliseconds(100));
    const int beforeCancel = signals;

    observation->cancel();
    writeItem(homePath, QStringLiteral("later.ics"),
              "BEGIN:VEVENT\r\nUID:l\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Later\r\n"
              "DTSTART:20260120T100000Z\r\nDTEND:20260120T110000Z\r\nEND:VEVENT\r\n");
    // No signal is expected, so there is no condition to wait for; the loop runs for a fixed span
    // and the count must stand still.
    runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(signals, beforeCancel);
}

TEST_F(EventKitRead, ANoticeAfterTheSourceIsGoneCausesNothing) {
    int signals = 0;
    auto shortLived = makeSource(std::make_shared<NoEventKitPrivateExtras>());
    const auto observation = shortLived->observeChanges([&signals] { ++signals; });
    // Ends the source while its observation is still held and the store lives on, so the write
    // below is noticed by a store whose source is gone.
    shortLived.reset();
    writeItem(homePath, QStringLiteral("late.ics"),
              "BEGIN:VEVENT\r\nUID:late\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Late\r\n"
              "DTSTART:20260120T100000Z\r\nDTEND:20260120T110000Z\r\nEND:VEVENT\r\n");
    // Listening to the store directly proves that the notice went out; without this, a count of 0
    // could just mean that nothing had happened yet.
    bool noticed = false;
    const auto connection =
        QObject::connect(store().get(), &platform::calendarstore::CalendarStore::changed,
                         [&noticed] { noticed = true; });
    EXPECT_TRUE(runUntil([&] { return noticed; }));
    // The lambda refers to the local noticed while the store belongs to the fixture, so the
    // connection must end before the test returns.
    QObject::disconnect(connection);
    EXPECT_EQ(signals, 0);
}

TEST_F(EventKitRead, AMalformedFileIsSkippedAndTheRestIsRead) {
    writeItem(homePath, QStringLiteral("good.ics"),
              "BEGIN:VEVENT\r\nUID:g\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Good\r\n"
              "DTSTART:20260120T100000Z\r\nDTEND:20260120T110000Z\r\nEND:VEVENT\r\n");
    // The calendar is never closed and its second line is no valid property. The file must be
    // counted as malformed without costing the good one beside it.
    writeFile(homePath + QLatin1String("/broken.ics"),
              "BEGIN:VCALENDAR\r\nthis is not a calendar\r\n");
    // Taken before the read and compared at the end, since reading must leave a file it cannot
    // parse unchanged, byte for byte.
    const QByteArray broken = readFile(homePath + QLatin1String("/broken.ics"));
    const auto events = eventsBetween(at(2026, 1, 1), at(2026, 2, 1));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().title, QStringLiteral("Good"));
    EXPECT_EQ(store()->malformedFiles().size(), 1u);
    EXPECT_EQ(readFile(homePath + QLatin1String("/broken.ics")), broken);
}

TEST_F(EventKitRead, AnEmptySelectionReadsNothing) {
    writeItem(homePath, QStringLiteral("a.ics"),
              "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:A\r\n"
              "DTSTART:20260120T100000Z\r\nDTEND:20260120T110000Z\r\nEND:VEVENT\r\n");
    // An empty list means no calendars rather than all of them, unlike leaving the argument out as
    // other tests do. An unknown id gives nothing as well, without an error.
    EXPECT_TRUE(eventsBetween(at(2026, 1, 1), at(2026, 2, 1), {}).empty());
    EXPECT_TRUE(eventsBetween(at(2026, 1, 1), at(2026, 2, 1), {"personal/nothing"}).empty());
    // The same span with the right id finds the event, so the empty results above come from the
    // selection and not from the dates.
    EXPECT_EQ(eventsBetween(at(2026, 1, 1), at(2026, 2, 1), {"personal/home"}).size(), 1u);
}

} // namespace
