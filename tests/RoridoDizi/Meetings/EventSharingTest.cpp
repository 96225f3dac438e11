/*
 * Checks the plain text and the calendar file made for sharing an event. The date line is tested
 * alone first, over a table of spans, locales and zone settings, then as a part of the whole text.
 * The file is written and parsed again by readInvite, so the checks look at what a calendar
 * program would find. Notes and participants must appear in neither form. The fixture sets the
 * system's zone and locale, because the text names the zone only when the event's differs from the
 * system's.
 */
#include "RoridoDizi/Meetings/EventSharing.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Meetings/ICalendarReader.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::Locale;
using orvo::test::gregorian;
using orvo::test::readInvite;
using orvo::test::utc;
using orvo::test::wallTime;
using orvo::test::zone;

namespace {

const Locale english(QStringLiteral("en_US"));
const Locale portuguese(QStringLiteral("pt_BR"));

// The system's zone is Prague for every test here.
class EventSharingTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so TZ is already set when the current zone is
    // reset.
    EventSharingTest() { orvo::platform::TimeZone::resetCurrent(); }
    ~EventSharingTest() override { orvo::platform::TimeZone::resetCurrent(); }

    orvo::test::ScopedEnvironment environment_{{"TZ", "Europe/Prague"}, {"LC_ALL", "en_US.UTF-8"}};
    const Calendar prague = gregorian("Europe/Prague");
};

// An event with more than may be shared: the notes and the participant are there to be left out,
// and the blanks around the location to be trimmed.
EventModel event(const Calendar& calendar) {
    EventModel model;
    model.id = QStringLiteral("E1");
    model.title = QStringLiteral("Budget review");
    model.start = wallTime(calendar, 2026, 3, 5, 9);
    model.end = wallTime(calendar, 2026, 3, 5, 10);
    model.notes = QStringLiteral("Private notes");
    model.location = QStringLiteral("  Sala 4\n");
    model.participants = {Participant{QStringLiteral("Ana"), EventStatus::accepted, true, false,
                                      QStringLiteral("ana@example.com")}};
    return model;
}

TEST_F(EventSharingTest, DateLineForTimedAndAllDaySpans) {
    const auto at = [&](int day, int hour = 0) { return wallTime(prague, 2026, 3, day, hour); };
    // A record's all-day end is the day after its last, a draft's end is the last day itself. So a
    // record from the 5th to the 8th and a draft from the 5th to the 7th both read as 5 to 7
    // March. A record that ends at its start still counts as one day. All-day lines leave the zone
    // out even when showsZone is set.
    struct Case {
        const char* what;
        Date start, end;
        bool isAllDay, showsZone, endIsLastDay;
        Locale locale;
        QString expected;
    } cases[] = {
        {"same day", at(5, 9), at(5, 10), false, false, false, english,
         QStringLiteral("Thu, Mar 5, 2026 · 9:00\u202FAM–10:00\u202FAM")},
        {"same day with the zone", at(5, 9), at(5, 10), false, true, false, english,
         QStringLiteral("Thu, Mar 5, 2026 · 9:00\u202FAM–10:00\u202FAM (Czechia Time)")},
        {"over midnight", at(5, 23), at(6, 1), false, false, false, english,
         QStringLiteral("Thu, Mar 5, 2026 11:00\u202FPM – Fri, Mar 6, 2026 1:00\u202FAM")},
        {"Portuguese", at(5, 9), at(5, 10), false, false, false, portuguese,
         QStringLiteral("qui., 5 de mar. de 2026 · 09:00–10:00")},
        {"record of one day", at(5), at(6), true, true, false, english,
         QStringLiteral("Thu, Mar 5, 2026 (all day)")},
        {"record of three days", at(5), at(8), true, false, false, english,
         QStringLiteral("Thu, Mar 5, 2026 – Sat, Mar 7, 2026")},
        {"record ending at its start", at(5), at(5), true, false, false, english,
         QStringLiteral("Thu, Mar 5, 2026 (all day)")},
        {"draft of one day", at(5), at(5), true, false, true, portuguese,
         QStringLiteral("qui., 5 de mar. de 2026 (dia todo)")},
        {"draft of three days", at(5), at(7), true, false, true, english,
         QStringLiteral("Thu, Mar 5, 2026 – Sat, Mar 7, 2026")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EventSharing::when(c.start, c.end, c.isAllDay, prague, c.locale, c.showsZone,
                                     c.endIsLastDay),
                  c.expected)
            << c.what;
    }
}

TEST_F(EventSharingTest, SummaryShowsTheZoneOnlyAwayFromTheSystemsZone) {
    EventModel shared = event(prague);
    shared.url = QUrl(QStringLiteral("https://zoom.us/j/1"));
    // The rule names no weekday, so the text takes it from the start: 5 March 2026 is a Thursday.
    shared.recurrence = EventRecurrence::weekly();
    EXPECT_EQ(EventSharing::text(shared, prague, english),
              QStringLiteral("Budget review\n"
                             "Thu, Mar 5, 2026 · 9:00\u202FAM–10:00\u202FAM\n"
                             "Every Thursday\n"
                             "Sala 4\n"
                             "https://zoom.us/j/1"));

    // 9:00 in Prague is 3:00 in New York, six hours behind on this date. The times follow the
    // event's own zone, not the calendar passed in, and the zone is then named.
    shared.timeZone = zone("America/New_York");
    shared.recurrence.reset();
    shared.url.reset();
    // A location of only blanks must not leave an empty line.
    shared.location = QStringLiteral(" ");
    EXPECT_EQ(EventSharing::text(shared, prague, english),
              QStringLiteral("Budget review\nThu, Mar 5, 2026 · 3:00\u202FAM–4:00\u202FAM (ET)"));

    shared.isAllDay = true;
    // Midnight in New York is 6:00 in Prague, so the days have to be read in the event's zone.
    // Whole days show no zone even though it differs from the system's.
    shared.start = wallTime(gregorian("America/New_York"), 2026, 3, 5);
    shared.end = wallTime(gregorian("America/New_York"), 2026, 3, 6);
    EXPECT_EQ(EventSharing::text(shared, prague, english),
              QStringLiteral("Budget review\nThu, Mar 5, 2026 (all day)"));
}

TEST_F(EventSharingTest, SharedFileIsAPublishedEventWithoutNotesOrPeople) {
    const Date now = utc(2026, 3, 1, 12);
    EventModel shared = event(prague);
    // The uid is handed in by the caller and must come back unchanged.
    const QString uid = QStringLiteral("u1@orvo.mavelin.com");

    auto read = readInvite(EventSharing::ics(shared, now, prague, uid));
    EXPECT_EQ(read.errors, 0);
    EXPECT_EQ(read.method, QStringLiteral("PUBLISH"));
    EXPECT_EQ(read.uid, uid);
    EXPECT_EQ(read.summary, shared.title);
    EXPECT_EQ(read.location, QStringLiteral("Sala 4"));
    // Without a link there is no description at all; the event's notes must not end up there.
    EXPECT_EQ(read.description, std::nullopt);
    EXPECT_EQ(read.url, std::nullopt);
    EXPECT_FALSE(read.organizer);
    EXPECT_TRUE(read.attendees.empty());
    EXPECT_EQ(read.tzid, QStringLiteral("Europe/Prague"));
    EXPECT_EQ(read.start, shared.start);
    EXPECT_EQ(read.end, shared.end);

    shared.url = QUrl(QStringLiteral("https://zoom.us/j/1?pwd=a b"));
    read = readInvite(EventSharing::ics(shared, now, prague, uid));
    // The link is written twice, as the description and as the URL, both times with its blank
    // encoded.
    EXPECT_EQ(read.description, QStringLiteral("https://zoom.us/j/1?pwd=a%20b"));
    EXPECT_EQ(read.url, QStringLiteral("https://zoom.us/j/1?pwd=a%20b"));

    // An all-day record's end is the day after; the file still spans its days only.
    shared.isAllDay = true;
    shared.start = wallTime(prague, 2026, 3, 5);
    // The days are the 5th to the 7th. The end in the file is also the day after the last, so it
    // must stay the 8th and not move on to the 9th.
    shared.end = wallTime(prague, 2026, 3, 8);
    read = readInvite(EventSharing::ics(shared, now, prague, uid));
    EXPECT_EQ(read.startDate, QStringLiteral("20260305"));
    EXPECT_EQ(read.endDate, QStringLiteral("20260308"));
}

} // namespace
