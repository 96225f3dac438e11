/*
 * Covers turning a calendar event into an editable meeting draft, together with the attendee
 * values, alert offsets and invitation text that belong to it. allDayEvent supplies a filled-in
 * event; the duplication tests change the fields they examine and pass it to
 * MeetingDraft::duplicate with optional replacements for calendar and notes and a calendar for
 * date arithmetic. Two calendars in distant time zones make day arithmetic in the wrong zone give
 * a visibly different instant.
 */
#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Meetings/MeetingInvite.h"
#include "RoridoDizi/Meetings/MeetingResult.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::test::gregorian;
using orvo::test::wallTime;
using orvo::test::zone;

namespace {

// In early March 2026 Prague is four hours ahead of São Paulo, so midnight in one falls on the
// evening before in the other.
const Calendar prague = gregorian("Europe/Prague", "cs_CZ");
const Calendar saoPaulo = gregorian("America/Sao_Paulo", "pt_BR");

// The end is exclusive: a one-day event on the 5th ends at midnight of the 6th. No time zone,
// location, URL or participants are set, so tests that need them add them.
EventModel allDayEvent(Date start, Date end) {
    EventModel event;
    event.id = QStringLiteral("E1");
    event.title = QStringLiteral("Offsite");
    event.start = start;
    event.end = end;
    event.isAllDay = true;
    event.calendar = CalendarModel{QStringLiteral("C1"),
                                   {QStringLiteral("Local"), std::nullopt},
                                   QStringLiteral("Home"),
                                   CalendarColor::systemGreen,
                                   false,
                                   true};
    event.notes = QStringLiteral("Bring laptops");
    event.alertOffsets = {-600};
    event.recurrence = EventRecurrence::weekly();
    event.availability = EventAvailability::free;
    return event;
}

TEST(MeetingDraft, AllDayEndIsTheStartOfTheLastDay) {
    const auto day = [](int d, int hour = 0) { return wallTime(prague, 2026, 3, d, hour); };
    // The exclusive end becomes the start of the last day covered: from the 5th to the 8th, the
    // last day is the 7th. When the end is not after the start, the result is the start of the
    // first day, so noon to 06:00 on the 5th gives midnight of the 5th. The clocks go forward on
    // the 29th, and taking 24 hours from midnight of the 30th would give 23:00 on the 28th, a day
    // too early.
    struct Case {
        const char* what;
        Date start, end, expectedEnd;
    } cases[] = {
        {"one day", day(5), day(6), day(5)},
        {"three days", day(5), day(8), day(7)},
        {"end equal to start", day(5), day(5), day(5)},
        {"end before start", day(5, 12), day(5, 6), day(5)},
        {"over the spring change", day(28), day(30), day(29)},
    };
    for (const auto& c : cases) {
        const EventModel event = allDayEvent(c.start, c.end);
        const MeetingDraft draft =
            MeetingDraft::duplicate(event, std::nullopt, std::nullopt, prague);
        // The start is passed on exactly as given, even when it is not at midnight.
        EXPECT_EQ(draft.start, c.start) << c.what;
        EXPECT_EQ(draft.end, c.expectedEnd) << c.what;
    }
}

TEST(MeetingDraft, DuplicateDoesDayArithmeticInTheEventsOwnZone) {
    // Midnight to midnight in Prague; in São Paulo the last moment is 19:59:59 of the 5th.
    EventModel event = allDayEvent(wallTime(prague, 2026, 3, 5), wallTime(prague, 2026, 3, 6));
    event.timeZone = zone("Europe/Prague");
    // The calendar passed in is São Paulo's, but the zone set on the event takes precedence, both
    // for the draft and for finding the last day.
    MeetingDraft draft = MeetingDraft::duplicate(event, std::nullopt, std::nullopt, saoPaulo);
    EXPECT_EQ(draft.timeZone, zone("Europe/Prague"));
    EXPECT_EQ(draft.end, wallTime(prague, 2026, 3, 5));

    // Without a zone of its own the event takes the calendar's. Its last moment is then in the
    // evening of the 5th in São Paulo, so the end becomes midnight of the 5th there, a different
    // instant from the one above.
    event.timeZone.reset();
    draft = MeetingDraft::duplicate(event, std::nullopt, std::nullopt, saoPaulo);
    EXPECT_EQ(draft.timeZone, zone("America/Sao_Paulo"));
    EXPECT_EQ(draft.end, wallTime(saoPaulo, 2026, 3, 5));
}

TEST(MeetingDraft, DuplicateCopiesTheEventsOwnFields) {
    EventModel event =
        allDayEvent(wallTime(prague, 2026, 3, 5, 9), wallTime(prague, 2026, 3, 5, 10));
    // The flag must be cleared because allDayEvent sets it; otherwise the 10:00 end would be moved
    // back to midnight.
    event.isAllDay = false;
    event.location = QStringLiteral("Room 1");
    event.url = QUrl(QStringLiteral("https://example.com/x"));
    const MeetingDraft draft = MeetingDraft::duplicate(event, std::nullopt, std::nullopt, prague);
    // Comparing whole drafts also catches a field that is filled when it should not be. The time
    // zone comes from the calendar argument, since the event has none.
    const MeetingDraft expected{
        .title = QStringLiteral("Offsite"),
        .calendarId = QStringLiteral("C1"),
        .start = event.start,
        .end = event.end,
        .isAllDay = false,
        .timeZone = zone("Europe/Prague"),
        .location = QStringLiteral("Room 1"),
        .url = event.url,
        .notes = QStringLiteral("Bring laptops"),
        .alertOffsets = {-600},
        .attendees = {},
        .isTeamsMeeting = false,
        .recurrence = EventRecurrence::weekly(),
        .availability = EventAvailability::free,
        .pinsTimeZone = false,
    };
    EXPECT_EQ(draft, expected);
}

TEST(MeetingDraft, DuplicateTakesOtherPeopleWithAnAddressOnce) {
    EventModel event = allDayEvent(wallTime(prague, 2026, 3, 5), wallTime(prague, 2026, 3, 6));
    event.participants = {
        {QStringLiteral("Me"), EventStatus::accepted, false, true,
         QStringLiteral("me@example.com")},
        {QStringLiteral("No address"), EventStatus::pending, false, false, std::nullopt},
        {QStringLiteral("Room"), EventStatus::accepted, false, false, QStringLiteral("room-12")},
        {QStringLiteral("Ana"), EventStatus::accepted, true, false,
         QStringLiteral("Ana@Example.com")},
        {QStringLiteral("Ana again"), EventStatus::maybe, false, false,
         QStringLiteral("ana@example.COM")},
        {QString(), EventStatus::maybe, false, false, QStringLiteral("bo@example.com")},
    };
    const MeetingDraft draft = MeetingDraft::duplicate(event, std::nullopt, std::nullopt, prague);
    EXPECT_EQ(draft.attendees, (std::vector<MeetingAttendee>{
                                   {QStringLiteral("Ana"), QStringLiteral("Ana@Example.com")},
                                   {QString(), QStringLiteral("bo@example.com")}}));
}

TEST(MeetingDraft, DuplicateChoosesCalendarAndNotes) {
    struct Case {
        const char* what;
        bool allowsModifications, isSubscribed;
        // nullopt means that the event's own value is used. An empty QString is a given value, so
        // it replaces "Bring laptops" with empty notes.
        std::optional<QString> calendarId, notes;
        QString expectedCalendar;
        std::optional<QString> expectedNotes;
    } cases[] = {
        {"own calendar", true, false, std::nullopt, std::nullopt, QStringLiteral("C1"),
         QStringLiteral("Bring laptops")},
        {"read-only calendar", false, false, std::nullopt, std::nullopt, QString(),
         QStringLiteral("Bring laptops")},
        {"subscribed calendar", true, true, std::nullopt, std::nullopt, QString(),
         QStringLiteral("Bring laptops")},
        {"given calendar wins", false, true, QStringLiteral("ms:C9"), std::nullopt,
         QStringLiteral("ms:C9"), QStringLiteral("Bring laptops")},
        {"given empty notes win", true, false, std::nullopt, QString(), QStringLiteral("C1"),
         QString()},
    };
    for (const auto& c : cases) {
        EventModel event = allDayEvent(wallTime(prague, 2026, 3, 5), wallTime(prague, 2026, 3, 6));
        // The event's calendar is reused only if it can be modified and is not subscribed; failing
        // either leaves the draft's calendar id empty. An id that is passed in is taken without
        // either check, as the "ms:C9" row shows.
        event.calendar.allowsContentModifications = c.allowsModifications;
        event.calendar.isSubscribed = c.isSubscribed;
        const MeetingDraft draft = MeetingDraft::duplicate(event, c.calendarId, c.notes, prague);
        EXPECT_EQ(draft.calendarId, c.expectedCalendar) << c.what;
        EXPECT_EQ(draft.notes, c.expectedNotes) << c.what;
        EXPECT_FALSE(draft.isTeamsMeeting) << c.what;
    }
}

TEST(MeetingDraft, AlertOffsetListWinsOverTheSingleOffset) {
    // Fixes every argument except the single offset and the list, which is the last parameter of
    // make.
    const auto make = [](std::optional<double> one, std::optional<std::vector<double>> list) {
        return MeetingDraft::make(QStringLiteral("T"), QString(), Date(), Date(), false,
                                  zone("UTC"), std::nullopt, std::nullopt, std::nullopt, one, {},
                                  false, std::nullopt, std::nullopt, list);
    };
    EXPECT_EQ(make(-300, std::vector<double>{-600, -60}).alertOffsets,
              (std::vector<double>{-600, -60}));
    EXPECT_EQ(make(-300, std::nullopt).alertOffsets, (std::vector<double>{-300}));
    EXPECT_TRUE(make(std::nullopt, std::nullopt).alertOffsets.empty());
    // An empty list that is present means no alerts at all, so it still wins over -300. Just an
    // absent list lets the single offset through.
    EXPECT_TRUE(make(-300, std::vector<double>{}).alertOffsets.empty());
    EXPECT_FALSE(make(-300, std::nullopt).pinsTimeZone);

    MeetingDraft draft = make(std::nullopt, std::vector<double>{-600, -60});
    // The single-value view reads the first entry of the list. Setting it replaces the whole list,
    // so -60 is lost as well, and setting nullopt empties it.
    EXPECT_EQ(draft.alertOffset(), -600);
    draft.setAlertOffset(-120);
    EXPECT_EQ(draft.alertOffsets, std::vector<double>{-120});
    draft.setAlertOffset(std::nullopt);
    EXPECT_TRUE(draft.alertOffsets.empty());
    EXPECT_EQ(draft.alertOffset(), std::nullopt);
}

TEST(MeetingAttendee, NameAndAddressBothCount) {
    const MeetingAttendee named{QStringLiteral("Ana"), QStringLiteral("ana@example.com")};
    const MeetingAttendee renamed{QStringLiteral("Ana M."), QStringLiteral("ana@example.com")};
    const MeetingAttendee unnamed{std::nullopt, QStringLiteral("ana@example.com")};
    // Equality of attendees is case-sensitive for the address, unlike the check for repeats in
    // duplicate, which ignores case.
    const MeetingAttendee upper{QStringLiteral("Ana"), QStringLiteral("ANA@example.com")};
    EXPECT_NE(named, renamed);
    EXPECT_NE(named, unnamed);
    EXPECT_NE(named, upper);
    // Five values go in and "named" appears twice, so four remain. This needs the hash to agree
    // with equality.
    const std::unordered_set<MeetingAttendee> set{named, renamed, unnamed, upper, named};
    EXPECT_EQ(set.size(), 4u);
}

TEST(MeetingInvite, NotesGainTheInvitationBlockInTheUsersLanguage) {
    // The link is written fully encoded; percent escapes come out in upper case.
    const QUrl join(
        QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3ameeting%40thread.v2/0"));
    const QString link =
        QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3Ameeting%40thread.v2/0");
    {
        // The inner block restores the environment before the Portuguese one is set up below, so
        // the two never overlap.
        orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr},
                                                  {"LC_ALL", nullptr},
                                                  {"LC_MESSAGES", nullptr},
                                                  {"LANG", "en_US.UTF-8"}};
        EXPECT_EQ(
            MeetingInvite::notes(QStringLiteral("Agenda: budget"), join),
            QString(QStringLiteral("Agenda: budget\n\nMicrosoft Teams meeting\nJoin: ") + link));
        // Absent and empty notes both give the block alone, without leading blank lines.
        EXPECT_EQ(MeetingInvite::notes(std::nullopt, join),
                  QString(QStringLiteral("Microsoft Teams meeting\nJoin: ") + link));
        EXPECT_EQ(MeetingInvite::notes(QString(), join),
                  QString(QStringLiteral("Microsoft Teams meeting\nJoin: ") + link));
        // Notes made up of blanks are neither trimmed nor treated as empty: they stay in front,
        // followed by the usual separator.
        EXPECT_EQ(MeetingInvite::notes(QStringLiteral("  "), join),
                  QString(QStringLiteral("  \n\nMicrosoft Teams meeting\nJoin: ") + link));
    }
    orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr},
                                              {"LC_ALL", nullptr},
                                              {"LC_MESSAGES", nullptr},
                                              {"LANG", "pt_BR.UTF-8"}};
    // text() gives the block on its own, the same part that notes() appends to existing notes.
    EXPECT_EQ(MeetingInvite::text(join),
              QString(QStringLiteral("Reunião do Microsoft Teams\nEntrar: ") + link));
}

} // namespace
