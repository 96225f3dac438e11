// Start, end and kept duration of the editor: the field observers, the all-day switch and
// the time-zone switch, on days whose clocks jump.
#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "Tivani/EventEditor/EditorDateConversions.h"

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using platform::Calendar;
using platform::Date;
using test::EditorFixture;
using test::gregorian;
using test::wallTime;

const Calendar prague = gregorian("Europe/Prague");
// São Paulo's clocks went forward at midnight on 4 November 2018 (that day began at 01:00)
// and back at midnight on 17 February 2019 (the 16th had two 23:00 hours).
const Calendar saoPaulo = gregorian("America/Sao_Paulo");

TEST(EventEditorDates, TheStartCarriesTheEndByTheKeptDurationAcrossAClockJump) {
    // Prague skips 02:00 to 03:00 on 29 March 2026.
    EditorFixture fixture(prague);
    auto model = fixture.make(wallTime(prague, 2026, 3, 28, 9));
    model->setEndDate(wallTime(prague, 2026, 3, 28, 12)); // three hours
    model->setStartDate(wallTime(prague, 2026, 3, 29, 1));
    EXPECT_EQ(model->endDate(), wallTime(prague, 2026, 3, 29, 5)); // three real hours later
    // An end at or before the start keeps the duration for the next move.
    model->setEndDate(model->startDate());
    model->setStartDate(wallTime(prague, 2026, 3, 29, 10));
    EXPECT_EQ(model->endDate(), wallTime(prague, 2026, 3, 29, 13));
}

TEST(EventEditorDates, AllDayStartMovesTheEndOnlyWhenItWouldLieBefore) {
    EditorFixture fixture(saoPaulo, wallTime(saoPaulo, 2018, 11, 1, 10));
    auto model = fixture.make(wallTime(saoPaulo, 2018, 11, 2, 9));
    model->setAllDay(true);
    EXPECT_EQ(model->startDate(), wallTime(saoPaulo, 2018, 11, 2));
    EXPECT_EQ(model->endDate(), wallTime(saoPaulo, 2018, 11, 2));
    model->setEndDate(saoPaulo.startOfDay(wallTime(saoPaulo, 2018, 11, 5, 12)));
    // Within the span: the end stays.
    model->setStartDate(saoPaulo.startOfDay(wallTime(saoPaulo, 2018, 11, 4, 12)));
    EXPECT_EQ(model->endDate(), wallTime(saoPaulo, 2018, 11, 5));
    // Past the end: the end follows to the start, which on the 4th is 01:00.
    model->setStartDate(saoPaulo.startOfDay(wallTime(saoPaulo, 2018, 11, 6, 12)));
    EXPECT_EQ(model->endDate(), model->startDate());
    EXPECT_TRUE(model->hasValidDateRange());
}

// All-day off again gives the times the event had; a first day moved meanwhile gets the same
// clock time and length, or the first time after a jump of the clocks that skips it.
TEST(EventEditorDates, AllDaySwitchGivesWholeDaysAndBackGivesTheTimesAgain) {
    struct Case {
        const char* name;
        Calendar calendar;
        Date start;
        Date end;
        Date allDayStart;
        Date allDayEnd;
        std::optional<Date> movedTo; // a day picked while all-day
        Date timedStart;             // after switching back
        Date timedEnd;
    };
    const Case cases[] = {
        {"one day", prague, wallTime(prague, 2026, 3, 29, 10), wallTime(prague, 2026, 3, 29, 11),
         wallTime(prague, 2026, 3, 29), wallTime(prague, 2026, 3, 29), std::nullopt,
         wallTime(prague, 2026, 3, 29, 10), wallTime(prague, 2026, 3, 29, 11)},
        {"over midnight", prague, wallTime(prague, 2026, 10, 24, 23),
         wallTime(prague, 2026, 10, 25, 1), wallTime(prague, 2026, 10, 24),
         wallTime(prague, 2026, 10, 25), std::nullopt, wallTime(prague, 2026, 10, 24, 23),
         wallTime(prague, 2026, 10, 25, 1)},
        {"day that starts at one", saoPaulo, wallTime(saoPaulo, 2018, 11, 4, 10),
         wallTime(saoPaulo, 2018, 11, 4, 11), wallTime(saoPaulo, 2018, 11, 4, 1),
         wallTime(saoPaulo, 2018, 11, 4, 1), std::nullopt, wallTime(saoPaulo, 2018, 11, 4, 10),
         wallTime(saoPaulo, 2018, 11, 4, 11)},
        {"moved to another day", prague, wallTime(prague, 2026, 3, 26, 10),
         wallTime(prague, 2026, 3, 26, 12), wallTime(prague, 2026, 3, 26),
         wallTime(prague, 2026, 3, 26), wallTime(prague, 2026, 3, 30),
         wallTime(prague, 2026, 3, 30, 10), wallTime(prague, 2026, 3, 30, 12)},
        {"moved to a day that skips its half past midnight", saoPaulo,
         wallTime(saoPaulo, 2018, 11, 2, 0, 30), wallTime(saoPaulo, 2018, 11, 2, 1, 30),
         wallTime(saoPaulo, 2018, 11, 2), wallTime(saoPaulo, 2018, 11, 2),
         wallTime(saoPaulo, 2018, 11, 4, 12), wallTime(saoPaulo, 2018, 11, 4, 1),
         wallTime(saoPaulo, 2018, 11, 4, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture fixture(c.calendar);
        auto model = fixture.make(c.start);
        model->setEndDate(c.end);
        model->setAllDay(true);
        EXPECT_EQ(model->startDate(), c.allDayStart);
        EXPECT_EQ(model->endDate(), c.allDayEnd);
        if (c.movedTo)
            model->setStartDate(c.calendar.startOfDay(*c.movedTo));
        model->setAllDay(false);
        EXPECT_EQ(model->startDate(), c.timedStart);
        EXPECT_EQ(model->endDate(), c.timedEnd);
    }
}

// An event opened all-day has no times of its own: it becomes timed from its first midnight.
TEST(EventEditorDates, AnEventOpenedAllDayBecomesTimedFromItsFirstMidnight) {
    EditorFixture fixture(prague);
    core::EventModel event;
    event.id = QStringLiteral("e1");
    event.title = QStringLiteral("Offsite");
    event.isAllDay = true;
    event.start = wallTime(prague, 2026, 12, 17);
    event.end = wallTime(prague, 2026, 12, 18);
    event.calendar = fixture.service->calendarList[0];
    auto model = fixture.make(event.start, event);
    model->setAllDay(false);
    EXPECT_EQ(model->startDate(), wallTime(prague, 2026, 12, 17));
    EXPECT_EQ(model->endDate(), wallTime(prague, 2026, 12, 17, 1));
}

TEST(EventEditorDates, ChangingTheZoneKeepsTheClockAndChangingBackTheInstants) {
    EditorFixture fixture(prague);
    auto model = fixture.make(wallTime(prague, 2026, 10, 25, 10));
    const Date start = model->startDate();
    const Date end = model->endDate();
    model->setSelectedTimeZoneIdentifier(QStringLiteral("America/Sao_Paulo"));
    EXPECT_EQ(model->startDate(), wallTime(saoPaulo, 2026, 10, 25, 10));
    EXPECT_EQ(model->endDate(), wallTime(saoPaulo, 2026, 10, 25, 11));
    model->setSelectedTimeZoneIdentifier(QStringLiteral("Europe/Prague"));
    EXPECT_EQ(model->startDate(), start);
    EXPECT_EQ(model->endDate(), end);

    model->setAllDay(true);
    model->setSelectedTimeZoneIdentifier(QStringLiteral("America/Sao_Paulo"));
    EXPECT_EQ(model->startDate(), wallTime(saoPaulo, 2026, 10, 25));
}

TEST(EventEditorDates, AnUnknownZoneReadsAsTheCalendarsZone) {
    EditorFixture fixture(prague);
    auto model = fixture.make(wallTime(prague, 2026, 10, 25, 10));
    const Date start = model->startDate();
    model->setSelectedTimeZoneIdentifier(QStringLiteral("Mars/Olympus"));
    EXPECT_EQ(model->startDate(), start);
    EXPECT_EQ(model->selectedTimeZone().identifier(), QStringLiteral("Europe/Prague"));
}

TEST(EventEditorDates, MovingAnAllDaySpanKeepsItsDaysOverAClockJump) {
    struct Case {
        Calendar calendar;
        EditorDates dates;
        Date day;
        EditorDates moved;
    };
    const Case cases[] = {
        {saoPaulo, {wallTime(saoPaulo, 2018, 10, 10), wallTime(saoPaulo, 2018, 10, 12)},
         wallTime(saoPaulo, 2018, 11, 3, 15),
         {wallTime(saoPaulo, 2018, 11, 3), wallTime(saoPaulo, 2018, 11, 5)}},
        {saoPaulo, {wallTime(saoPaulo, 2019, 2, 16), wallTime(saoPaulo, 2019, 2, 17)},
         wallTime(saoPaulo, 2019, 2, 16, 23, 30),
         {wallTime(saoPaulo, 2019, 2, 16), wallTime(saoPaulo, 2019, 2, 17)}},
        {prague, {wallTime(prague, 2026, 3, 28), wallTime(prague, 2026, 3, 27)},
         wallTime(prague, 2026, 3, 29, 8),
         {wallTime(prague, 2026, 3, 29), wallTime(prague, 2026, 3, 29)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(movingAllDay(c.dates, c.day, c.calendar), c.moved);
}

TEST(EventEditorDates, EditingKeepsAtLeastFifteenMinutesAndAllDayAnHour) {
    EditorFixture fixture(prague);
    core::EventModel event;
    event.id = QStringLiteral("e1");
    event.title = QStringLiteral("Sync");
    event.start = wallTime(prague, 2026, 3, 29, 9);
    event.end = wallTime(prague, 2026, 3, 29, 9, 10);
    event.calendar = fixture.service->calendarList[0];
    auto model = fixture.make(event.start, event);
    EXPECT_EQ(model->endDate(), event.end);
    model->setStartDate(wallTime(prague, 2026, 3, 29, 11));
    EXPECT_EQ(model->endDate(), wallTime(prague, 2026, 3, 29, 11, 15));
}

} // namespace
} // namespace orvo::app
