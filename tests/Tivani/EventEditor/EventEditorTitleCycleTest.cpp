// The title cycle: typed phrases set the fields, deleted phrases put them back, stale reads
// never apply, and a closed editor drops a read still under way.
#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "tests/support/AsyncTestSupport.h"

#include "Tivani/EventEditor/TitleDates.h"
#include "Tivani/EventEditor/TitleHighlightColors.h"

#include <QSet>

#include <gtest/gtest.h>


namespace orvo::app {
namespace {

using platform::Calendar;
using platform::Date;
using test::EditorFixture;
using test::gregorian;
using test::wallTime;

// The calendar for the expected dates and for the fixture, so both sides read the same clock
// times.
const Calendar prague = gregorian("Europe/Prague");

// Now is Tuesday 15 December 2026, 14:20; new events start on Thursday the 17th at 09:00.
Date at(int day, int hour, int minute = 0) { return wallTime(prague, 2026, 12, day, hour, minute); }

// One row of typing and the state it must leave. Only the state after the last title is compared,
// so a row of three titles also proves that the steps between leave nothing behind.
struct Sequence {
    const char* name;
    std::vector<const char*> titles; // typed one after the other
    Date start;
    Date end;
    bool isAllDay = false;
    // A timed start and end set by hand before typing; none keeps 09:00 to 10:00.
    std::optional<std::pair<Date, Date>> before = std::nullopt;
};

TEST(EventEditorTitleCycle, TypedAndDeletedPhrases) {
    // An all-day end names the last day itself: three days from the 17th end on the 19th. A timed
    // length is added to the start, so three days from the 17th at 09:00 end on the 20th at 09:00.
    // "In 30 min" counts from now, 14:20, and gives 14:50. A replaced phrase doesn't become the
    // value to return to: after "tomorrow" and then "on Friday", clearing goes back to the 17th,
    // not the 16th.
    const Sequence sequences[] = {
        {"a day phrase", {"Lunch", "Lunch tomorrow"}, at(16, 9), at(16, 10)},
        {"a day phrase deleted", {"Lunch tomorrow", "Lunch"}, at(17, 9), at(17, 10)},
        {"a day phrase replaced then deleted",
         {"Lunch tomorrow", "Lunch on Friday", "Lunch"},
         at(17, 9),
         at(17, 10)},
        {"a time phrase", {"Call at 3pm"}, at(17, 15), at(17, 16)},
        {"a time phrase deleted", {"Call at 3pm", "Call"}, at(17, 9), at(17, 10)},
        {"a relative start", {"Call in 30 min"}, at(15, 14, 50), at(15, 15, 50)},
        {"all-day words", {"Off all day"}, at(17, 0), at(17, 0), true},
        {"all-day words deleted from 14:30 to 15:15",
         {"Off all day", "Off"},
         at(17, 14, 30),
         at(17, 15, 15),
         false,
         std::pair(at(17, 14, 30), at(17, 15, 15))},
        {"three days all day", {"Trip all day for 3 days"}, at(17, 0), at(19, 0), true},
        {"hours on an all-day event change nothing",
         {"Trip all day for 2 hours"},
         at(17, 0),
         at(17, 0),
         true},
        {"all-day words deleted, duration kept", {"Trip all day for 3 days", "Trip for 3 days"},
         at(17, 9), at(20, 9)},
        {"then the duration deleted",
         {"Trip all day for 3 days", "Trip for 3 days", "Trip"},
         at(17, 9),
         at(17, 10)},
        {"an end time", {"Work at 9 until noon"}, at(17, 9), at(17, 12)},
        {"an end time deleted", {"Work at 9 until noon", "Work at 9"}, at(17, 9), at(17, 10)},
        {"a title cleared restores all",
         {"Trip tomorrow at 3pm for 2 hours", ""},
         at(17, 9),
         at(17, 10)},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        EditorFixture fixture(prague);
        auto model = fixture.make(at(17, 9));
        // The end is set last, so it stands whatever the new start does to it. The row that uses
        // this expects 14:30 to 15:15 back after the all-day words are gone.
        if (s.before) {
            model->setStartDate(s.before->first);
            model->setEndDate(s.before->second);
        }
        // Each title replaces the whole text and is read at once by the fixture's reader, so the
        // checks can follow without waiting for events.
        for (const char* title : s.titles)
            model->setTitle(QString::fromUtf8(title));
        EXPECT_EQ(model->isAllDay(), s.isAllDay);
        EXPECT_EQ(model->startDate(), s.start);
        EXPECT_EQ(model->endDate(), s.end);
    }
}

TEST(EventEditorTitleCycle, DaysNamedByNumbersAndWeekdays) {
    const Date now = at(15, 14, 20); // a Tuesday
    using core::EventTitleWeekdayOccurrence;
    // The fields are month, day and year. November has 30 days, so the 31st gives no date instead
    // of rolling over to 1 December. 29 February likewise exists in 2028 but not in 2027.
    EXPECT_EQ(makeDate(core::EventTitleNumericDate{11, 31, std::nullopt}, now, prague), std::nullopt);
    EXPECT_EQ(makeDate(core::EventTitleNumericDate{2, 29, 2027}, now, prague), std::nullopt);
    EXPECT_EQ(makeDate(core::EventTitleNumericDate{2, 29, 2028}, now, prague),
              wallTime(prague, 2028, 2, 29));
    // No rolling into next year for a date already past.
    EXPECT_EQ(makeDate(core::EventTitleNumericDate{1, 5, std::nullopt}, now, prague),
              wallTime(prague, 2026, 1, 5));
    // Weekdays count from Sunday as 1, so 3 is Tuesday, which is today. The nearest Tuesday is
    // therefore today at midnight, and the following one is a week later, on the 22nd.
    EXPECT_EQ(makeDate(core::EventTitleWeekday{3, EventTitleWeekdayOccurrence::nearest}, now, prague),
              at(15, 0));
    EXPECT_EQ(makeDate(core::EventTitleWeekday{3, EventTitleWeekdayOccurrence::following}, now, prague),
              at(22, 0));
    // Monday was yesterday. The nearest one is still looked for forward, which gives the 21st and
    // not the 14th.
    EXPECT_EQ(makeDate(core::EventTitleWeekday{2, EventTitleWeekdayOccurrence::nearest}, now, prague),
              at(21, 0));
}

TEST(EventEditorTitleCycle, ADeletedDayPhraseKeepsTheTimeTheStartHasNow) {
    EditorFixture fixture(prague);
    auto model = fixture.make(at(17, 9));
    model->setTitle(QStringLiteral("Lunch tomorrow"));
    // A change by hand while the phrase is there. Deleting the phrase gives back only the day it
    // had set, from the 16th to the 17th, and leaves the user's 13:00 alone.
    model->setStartDate(at(16, 13));
    model->setTitle(QStringLiteral("Lunch"));
    EXPECT_EQ(model->startDate(), at(17, 13));
}

TEST(EventEditorTitleCycle, WhileAPhraseStaysEveryRunAppliesItAgain) {
    EditorFixture fixture(prague);
    auto model = fixture.make(at(17, 9));
    model->setTitle(QStringLiteral("Call at 3pm"));
    model->setStartDate(at(17, 11));
    // A space at the end is enough to start a new read. The phrase is still in the title, so 15:00
    // is applied again over the 11:00 set by hand.
    model->setTitle(QStringLiteral("Call at 3pm "));
    EXPECT_EQ(model->startDate(), at(17, 15));
}

// Lets every waiting read finish, in order, and forgets them.
void openAll(test::GatedTitleReader& gated) {
    // Works on a copy, because waking a read can run the code that was waiting for it, and that
    // may add new gates while the loop is still going.
    const std::vector<test::GatedTitleReader::Gate> waiting = *gated.gates;
    gated.gates->clear();
    for (const test::GatedTitleReader::Gate& gate : waiting)
        gate.open.wake();
}

TEST(EventEditorTitleCycle, APortugueseTitleSetsDayTimeAndCalendar) {
    EditorFixture fixture(prague);
    // Set before the model is made, so that the title is read as Portuguese from the start.
    fixture.settings->language = core::EventTitleParserLanguage::portuguese;
    fixture.service->calendarList.push_back(
        test::editorCalendarModel(QStringLiteral("pessoal"), QStringLiteral("Pessoal")));
    auto model = fixture.make(at(17, 9));
    // The title gives "amanhã" as the 16th, "13h" as 13:00, and "/pess" as the beginning of
    // "Pessoal". What is left is the clean title.
    model->setTitle(QStringLiteral("Almoço amanhã 13h /pess"));
    EXPECT_EQ(model->startDate(), at(16, 13));
    EXPECT_EQ(model->selectedCalendarId(), QStringLiteral("pessoal"));
    EXPECT_EQ(model->matchedCalendarTitle(), QStringLiteral("Pessoal"));
    EXPECT_EQ(model->cleanTitle(), QStringLiteral("Almoço"));
}

TEST(EventEditorTitleCycle, OnlyTheNewestReadApplies) {
    EditorFixture fixture(prague);
    test::GatedTitleReader gated;
    // Has to be in place before make(), which passes the reader on to the model.
    fixture.reader = gated.reader();
    auto model = fixture.make(at(17, 9));
    // Finishing that read first means the gates counted below belong to the typed titles alone.
    openAll(gated); // the read when the calendars arrived
    int finished = 0;
    model->setParseTitleFinished([&] { ++finished; });
    model->setTitle(QStringLiteral("Lunch tomorrow"));
    model->setTitle(QStringLiteral("Lunch on Friday"));
    // Both reads are waiting now, with the older one at index 0. They are finished in reverse
    // order to make the older result come last.
    ASSERT_EQ(gated.gates->size(), 2u);
    (*gated.gates)[1].open.wake();
    // Friday is the 18th. If the late result for "tomorrow" were applied as well, the start would
    // fall back to the 16th.
    EXPECT_EQ(model->startDate(), at(18, 9));
    (*gated.gates)[0].open.wake(); // finishes late: dropped
    EXPECT_EQ(model->startDate(), at(18, 9));
    // A dropped read doesn't report an end either, so the callback runs once for two titles.
    EXPECT_EQ(finished, 1);
}

TEST(EventEditorTitleCycle, AClosedEditorDropsAReadStillUnderWay) {
    EditorFixture fixture(prague);
    test::GatedTitleReader gated;
    fixture.reader = gated.reader();
    auto model = fixture.make(at(17, 9));
    openAll(gated);
    model->setTitle(QStringLiteral("Lunch tomorrow"));
    ASSERT_EQ(gated.gates->size(), 1u);
    // Destroys the model while its read waits at the gate. The gate is held by the test, so it can
    // still be opened afterwards.
    model.reset();
    (*gated.gates)[0].open.wake(); // must not touch the model
    // There is no value to compare. A read that touched the destroyed model would show up as a
    // crash or in a memory checker.
    SUCCEED();
}

TEST(EventEditorTitleCycle, TheWorkerReadArrivesThroughTheEventLoop) {
    EditorFixture fixture(prague);
    fixture.reader = workerTitleReader();
    auto model = fixture.make(at(17, 9));
    bool finished = false;
    model->setParseTitleFinished([&] { finished = true; });
    model->setTitle(QStringLiteral("Lunch tomorrow at 1pm"));
    // This reader answers later and not within setTitle(), so the start can be checked only after
    // events have been processed and the callback has run.
    EXPECT_TRUE(test::processEventsUntil([&] { return finished; }));
    EXPECT_EQ(model->startDate(), at(16, 13));
}

TEST(EventEditorTitleCycle, NothingIsReadWhenNaturalLanguageIsOff) {
    struct Case {
        const char* name;
        bool settingOn;
        bool allowed;
    };
    // Two separate switches, the user's setting and the flag given to the model. Either one being
    // off must stop the reading.
    for (const Case& c : {Case{"setting off", false, true}, Case{"duplicate", true, false}}) {
        SCOPED_TRACE(c.name);
        EditorFixture fixture(prague);
        fixture.settings->enabled = c.settingOn;
        auto model = fixture.make(at(17, 9), std::nullopt, c.allowed);
        model->setTitle(QStringLiteral("Lunch tomorrow at 1pm /work"));
        EXPECT_EQ(model->startDate(), at(17, 9));
        EXPECT_EQ(model->selectedCalendarId(), QStringLiteral("home"));
        EXPECT_TRUE(model->titleHighlights().empty());
        // With nothing read, the phrases are ordinary words, and the title is kept whole when
        // saved.
        EXPECT_EQ(model->cleanTitle(), QStringLiteral("Lunch tomorrow at 1pm /work"));
    }
}

TEST(EventEditorTitleCycle, ACalendarNameSelectsItsCalendarUntilItGoes) {
    EditorFixture fixture(prague);
    auto model = fixture.make(at(17, 9));
    ASSERT_EQ(model->selectedCalendarId(), QStringLiteral("home"));
    // The letters needn't be a beginning of the name: "wrk" finds "Work" by its letters in order.
    model->setTitle(QStringLiteral("Lunch /wrk"));
    EXPECT_EQ(model->selectedCalendarId(), QStringLiteral("work"));
    EXPECT_EQ(model->matchedCalendarTitle(), QStringLiteral("Work"));
    model->setTitle(QStringLiteral("Lunch /zzzz"));
    // A name that matches nothing keeps the last calendar found, so the selection doesn't jump
    // about while the user is typing. It goes back to "home" only when the slash word is gone from
    // the title.
    EXPECT_EQ(model->selectedCalendarId(), QStringLiteral("work"));
    EXPECT_EQ(model->matchedCalendarTitle(), std::nullopt);
    // Guards the back() below, which must not be called on an empty list.
    ASSERT_FALSE(model->titleHighlights().empty());
    EXPECT_EQ(model->titleHighlights().back().color, titleColor(TitleColor::unmatchedCalendar));
    model->setTitle(QStringLiteral("Lunch"));
    EXPECT_EQ(model->selectedCalendarId(), QStringLiteral("home"));
    EXPECT_EQ(model->cleanTitle(), QStringLiteral("Lunch"));
}

TEST(EventEditorTitleCycle, ACalendarTypedBeforeTheListArrivesIsMatchedWhenItDoes) {
    EditorFixture fixture(prague);
    // Made directly, because make() would already have brought the calendars in. Here the
    // scheduler has not run, so there is nothing to select from yet.
    EventEditorViewModel model(at(17, 9), std::nullopt, fixture.dependencies(), true);
    model.setTitle(QStringLiteral("Lunch /team"));
    EXPECT_EQ(model.selectedCalendarId(), std::nullopt);
    // The calendars arrive now, and the title typed before is read again with them. Without that
    // second read, "/team" would stay unmatched until the next key press.
    fixture.scheduler->start();
    EXPECT_EQ(model.selectedCalendarId(), QStringLiteral("ms:team"));
}

TEST(EventEditorTitleCycle, HighlightsFollowTheTitleInOrder) {
    EditorFixture fixture(prague);
    auto model = fixture.make(at(17, 9));
    const QString title = QStringLiteral("Lunch tomorrow at 1pm with ana@example.com");
    model->setTitle(title);
    std::vector<QColor> colors;
    std::vector<QString> texts;
    for (const EventTitleHighlight& h : model->titleHighlights()) {
        colors.push_back(h.color);
        // Location and length count from the start of the whole title. The marked part may include
        // spaces next to the phrase, so they are trimmed before comparing.
        texts.push_back(title.mid(h.location, h.length).trimmed());
    }
    // Stops here if the count is off, as the indexes below would go past the end.
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0], titleColor(TitleColor::date));
    EXPECT_EQ(texts[0], QStringLiteral("tomorrow"));
    EXPECT_EQ(colors[1], titleColor(TitleColor::time));
    EXPECT_EQ(colors[2], titleColor(TitleColor::email));
}

TEST(EventEditorTitleCycle, TitleAddressesFillTheInvitees) {
    EditorFixture fixture(prague);
    auto model = fixture.make(at(17, 9));
    model->setTitle(QStringLiteral("Sync with ana@example.com"));
    // The comma and space at the end leave the field ready for the next name.
    EXPECT_EQ(model->attendeesText(), QStringLiteral("ana@example.com, "));
    // The user adds a name; an address added to the title goes before it.
    model->setAttendeesText(QStringLiteral("ana@example.com, Bob"));
    model->setTitle(QStringLiteral("Sync with ana@example.com and cy@example.com"));
    // Addresses from the title come first, in the order of the title, and the user's own entry
    // keeps its place after them.
    EXPECT_EQ(model->attendeesText(), QStringLiteral("ana@example.com, cy@example.com, Bob"));
    // Deleting an address from the title leaves the user's own entries.
    model->setTitle(QStringLiteral("Sync with cy@example.com"));
    EXPECT_EQ(model->attendeesText(), QStringLiteral("cy@example.com, Bob"));
}

// An address in the title asks for a meeting only where the calendar makes Teams meetings
// itself; elsewhere a Teams meeting would be handed to another program and nothing stored.
TEST(EventEditorTitleCycle, AnAddressTurnsTeamsOnOnlyWhereTheCalendarMakesTheMeeting) {
    struct Case {
        const char* what;
        bool account;
        QString calendar;
        QSet<QString> teamsCalendars;
        bool teams;
    };
    const QString home = QStringLiteral("home");
    const QString team = QStringLiteral("ms:team");
    // Teams needs both things at once: an account, and a calendar that is in the Teams set. The
    // second row has only the calendar and the last has only the account, and both stay off.
    const Case cases[] = {
        {"a local calendar without an account", false, home, {}, false},
        {"a local calendar, Teams allowed but no account", false, home, {home}, false},
        {"a local calendar of an account that makes Teams meetings", true, home, {home}, true},
        {"a Microsoft 365 calendar that makes Teams meetings", true, team, {team}, true},
        {"a Microsoft 365 calendar without Teams", true, team, {}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EditorFixture fixture(prague);
        if (row.account)
            fixture.service->account = core::MicrosoftAccount{
                QStringLiteral("Me"), QStringLiteral("me@contoso.com"), std::nullopt};
        fixture.service->teamsCalendars = row.teamsCalendars;
        fixture.service->attendeeCalendars = {team};
        auto model = fixture.make(at(17, 9));
        // Chosen before the title is typed, because whether an address turns Teams on is decided
        // for the calendar selected when the title is read.
        model->setSelectedCalendarId(row.calendar);
        model->setTitle(QStringLiteral("Sync with ana@example.com"));
        EXPECT_EQ(model->isTeamsMeeting(), row.teams);
        // Checked in each row: the address becomes an invitee whether or not Teams is turned on.
        EXPECT_EQ(model->attendeesText(), QStringLiteral("ana@example.com, "));
    }
}

// What the user typed is what Save stores: the event with its invitee, in the calendar.
TEST(EventEditorTitleCycle, AnAddressOnALocalCalendarWithoutAnAccountIsSavedWithTheInvitee) {
    EditorFixture fixture(prague);
    fixture.service->meetingAnswer = core::MeetingResult{};
    auto model = fixture.make(at(17, 9));
    model->setTitle(QStringLiteral("Sync with ana@example.com"));
    // Goes on from the address rule above. With Teams left off, the save takes the ordinary way
    // and creates the event through the service instead of opening a link.
    model->saveEvent();
    fixture.scheduler->start();
    ASSERT_EQ(fixture.service->createdMeetings.size(), 1u);
    const core::MeetingDraft& draft = fixture.service->createdMeetings[0];
    // The title names no calendar, so the one selected at the start is used.
    EXPECT_EQ(draft.calendarId, QStringLiteral("home"));
    EXPECT_FALSE(draft.isTeamsMeeting);
    ASSERT_EQ(draft.attendees.size(), 1u);
    EXPECT_EQ(draft.attendees[0].email, QStringLiteral("ana@example.com"));
    EXPECT_TRUE(fixture.opener->opened.empty()) << "nothing handed to another program";
}

TEST(EventEditorTitleCycle, ATitlePlaceNeverOverwritesTheUsersLocation) {
    EditorFixture fixture(prague);
    auto model = fixture.make(at(17, 9));
    model->setTitle(QStringLiteral("Lunch at Café Central"));
    EXPECT_EQ(model->location(), QStringLiteral("Café Central"));
    model->setTitle(QStringLiteral("Lunch"));
    // The place came from the title, so it goes when its phrase goes.
    EXPECT_EQ(model->location(), QString());

    // From here on the place is the user's. A phrase in the title neither replaces it nor clears
    // it when deleted.
    model->setLocation(QStringLiteral("Room 4"));
    model->setTitle(QStringLiteral("Lunch at Café Central"));
    EXPECT_EQ(model->location(), QStringLiteral("Room 4"));
    model->setTitle(QStringLiteral("Lunch"));
    EXPECT_EQ(model->location(), QStringLiteral("Room 4"));
}

TEST(EventEditorTitleCycle, TeamsWordsCountUntilTheUserToggles) {
    EditorFixture fixture(prague);
    auto model = fixture.make(at(17, 9));
    model->setTitle(QStringLiteral("Sync #teams"));
    EXPECT_TRUE(model->isTeamsMeeting());
    model->setTitle(QStringLiteral("Sync"));
    // As long as the user hasn't touched the switch, it follows the title in both directions.
    EXPECT_FALSE(model->isTeamsMeeting());
    model->setTeamsMeeting(false); // the user's own choice, even unchanged
    model->setTitle(QStringLiteral("Sync #teams"));
    EXPECT_FALSE(model->isTeamsMeeting());
}

TEST(EventEditorTitleCycle, ADailyPhraseMovesAPassedStartToTomorrow) {
    EditorFixture fixture(prague);
    auto model = fixture.make(at(15, 9)); // today, already past
    // The start is 09:00 today and now is 14:20, so the first daily occurrence would already be
    // over. The start moves on a day and keeps its clock time.
    model->setTitle(QStringLiteral("Standup every day"));
    EXPECT_EQ(model->startDate(), at(16, 9));
}

} // namespace
} // namespace orvo::app
