/*
 * Drives CalendarViewModel through the fixture's inputs and checks the cells, the event list and
 * the fetches that result. Preferences, the selected date, hover, modifiers, search and the
 * invitations switch are pushed in; after start the fixture keeps the latest results in cells and
 * list and counts cell updates in cellLists. Today is 15 January 2026, which is also the selected
 * day unless a test sends another. The scheduler is advanced by hand, so debounced changes arrive
 * at an exact moment. Tables that need untouched state build a new MonthGridFixture for each row.
 */
#include "tests/Tivani/MonthGrid/MonthGridFixture.h"

#include "platform/rx/LastValue.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvo::app;
using namespace orvo::test;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::core::EventType;
using orvo::platform::Date;
namespace rx = orvo::platform::rx;

namespace {

class CalendarViewModelTest : public ::testing::Test, public MonthGridFixture {};

// Reads the value a stream holds at this moment. A stream without one fails the test but yields
// T{}, so the remaining checks still run.
template <typename T> T current(const rx::Observable<T>& stream) {
    auto value = stream | rx::lastValue();
    EXPECT_TRUE(value.has_value());
    return value.value_or(T{});
}

// The grid steps back from the first of the month to the calendar's first weekday, which takes
// zero to six days. 1 January 2026 is a Thursday, so a week starting on Sunday begins the grid on
// 28 December and one starting on Monday on 29 December.
TEST_F(CalendarViewModelTest, GridStartsOnTheFirstWeekdayOnOrBeforeTheFirstOfTheMonth) {
    struct Case {
        const char* what;
        // Counted from 1 for Sunday, so 2 is Monday.
        int firstWeekday;
        Date selected;
        Date gridStart;
        int daysInMonth;
    };
    const Case cases[] = {
        {"Thursday the 1st, Sunday first: four leading days", 1, utcDay(2026, 1, 15),
         utcDay(2025, 12, 28), 31},
        {"Thursday the 1st, Monday first: three leading days", 2, utcDay(2026, 1, 15),
         utcDay(2025, 12, 29), 31},
        {"Sunday the 1st, Sunday first: no leading days", 1, utcDay(2026, 2, 10),
         utcDay(2026, 2, 1), 28},
        {"Sunday the 1st, Monday first: six leading days", 2, utcDay(2026, 2, 10),
         utcDay(2026, 1, 26), 28},
    };
    for (const auto& c : cases) {
        MonthGridFixture fixture;
        fixture.dates->setCalendar(utcCalendar(c.firstWeekday));
        fixture.date.onNext(c.selected);
        fixture.start();
        // Six rows of seven days, even for February 2026, which would fit into four rows when the
        // week starts on Sunday.
        ASSERT_EQ(fixture.cells.size(), 42u) << c.what;
        EXPECT_EQ(fixture.cells.front().date, c.gridStart) << c.what;
        const auto inMonth = std::count_if(fixture.cells.begin(), fixture.cells.end(),
                                           [](const auto& cell) { return cell.inMonth; });
        EXPECT_EQ(inMonth, c.daysInMonth) << c.what;
    }
}

TEST_F(CalendarViewModelTest, HeadersTitleAndWeekNumbersFollowTheCalendar) {
    // These weekdays count from 0 for Sunday, unlike the calendar's first weekday, which counts
    // from 1. The pair stands for Sunday and Saturday.
    preferences.highlightedWeekdays.set({0, 6});
    preferences.showWeekNumbers.set(true);
    // Weeks start on Monday and need four days in the year to count as its first. The week of 29
    // December has exactly four days in January, the 1st to the 4th, so it becomes week 1.
    dates->setCalendar(utcCalendar(2).withMinimumDaysInFirstWeek(4));
    date.onNext(utcDay(2025, 12, 15));
    auto& grid = start();

    EXPECT_EQ(current(grid.title()), QStringLiteral("Dec 2025"));
    const auto days = current(grid.weekDays());
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days[0], (WeekDay{QStringLiteral("M"), false, 1}));
    EXPECT_EQ(days[5], (WeekDay{QStringLiteral("S"), true, 6}));
    EXPECT_EQ(days[6], (WeekDay{QStringLiteral("S"), true, 0}));
    // Rows start on 1, 8, 15, 22 and 29 December and 5 January: the row of New Year's week
    // counts as week 1 of the new year.
    EXPECT_EQ(current(grid.weekNumbers()), (std::vector<int>{49, 50, 51, 52, 1, 2}));
    // The column takes 0.85 of a cell's width of 25, that is 21.25, and nothing when the numbers
    // are off.
    EXPECT_EQ(current(grid.weekNumbersWidth()), 0.85 * 25);

    preferences.showWeekNumbers.set(false);
    EXPECT_EQ(current(grid.weekNumbers()), std::nullopt);
    EXPECT_EQ(current(grid.weekNumbersWidth()), 0.0);
}

TEST_F(CalendarViewModelTest, FetchesOncePerYearEnabledCalendarsAndChangeSignal) {
    start();
    // Starting may take more than one fetch, so later counts are compared with this number and not
    // with a fixed one.
    const auto afterStart = service->eventsRequests.size();
    ASSERT_GE(afterStart, 1u);
    const auto first = service->eventsRequests.back();
    // Seven days before 1 January. The grid of January shows at most six days of December, so its
    // leading days are covered.
    EXPECT_EQ(first.from, utcDay(2025, 12, 25));
    // To the last day of December 2026 at ten rows: the rows begin on 29 November.
    EXPECT_EQ(first.to, utcDay(2027, 2, 9, 23.0 + 59.0 / 60 + 59.0 / 3600));
    EXPECT_EQ(first.calendars, enabled.value());

    // Both days lie in 2026, the second at its very end. The range already fetched covers the
    // grids of the whole year, so moving within it must not ask the service again.
    date.onNext(utcDay(2026, 3, 3));
    date.onNext(utcDay(2026, 12, 31));
    EXPECT_EQ(service->eventsRequests.size(), afterStart) << "same year: no fetch";

    // A change in the store asks again for the same range, because the year has not changed.
    service->announceDataChange();
    ASSERT_EQ(service->eventsRequests.size(), afterStart + 1);
    EXPECT_EQ(service->eventsRequests.back().from, first.from);

    date.onNext(utcDay(2027, 1, 2));
    ASSERT_EQ(service->eventsRequests.size(), afterStart + 2);
    EXPECT_EQ(service->eventsRequests.back().from, utcDay(2026, 12, 25));

    enabled.onNext({QStringLiteral("work")});
    EXPECT_EQ(service->eventsRequests.size(), afterStart + 3);
}

// Checks the debounce of 300 ms. The settings change at 0, 100 and 200 ms, and each change
// restarts the wait, so nothing happens up to 499 ms. At 500 ms one rebuild uses the last value,
// giving 7 rows of 7 days, 49 cells.
TEST_F(CalendarViewModelTest, WeekCountChangesWithinTheDebounceRebuildOnceWithTheLast) {
    start();
    const int before = cellLists;
    preferences.weekCount.set(4);
    scheduler->advanceBy(std::chrono::milliseconds(100));
    preferences.weekCount.set(5);
    scheduler->advanceBy(std::chrono::milliseconds(100));
    preferences.weekCount.set(7);
    scheduler->advanceBy(std::chrono::milliseconds(299));
    EXPECT_EQ(cellLists, before);
    scheduler->advanceBy(std::chrono::milliseconds(1));
    EXPECT_EQ(cellLists, before + 1);
    EXPECT_EQ(cells.size(), 49u);
}

// December 2026 starts on a Tuesday, so its grid begins on Sunday 29 November. Ten rows are 70
// days and end on 6 February 2027, which is why the yearly fetch has to reach into the next year.
TEST_F(CalendarViewModelTest, TenRowsOfDecemberShowTheEventsOfFebruary) {
    preferences.weekCount.set(10);
    // Sent before start, so the grid is first built for December.
    date.onNext(utcDay(2026, 12, 15, 12));
    service->entries = {
        event(QStringLiteral("in February"), utcDay(2027, 2, 5, 9), utcDay(2027, 2, 5, 10))};
    start();
    ASSERT_EQ(cells.size(), 70u);
    EXPECT_EQ(cells.back().date, utcDay(2027, 2, 6));
    ASSERT_FALSE(service->eventsRequests.empty());
    EXPECT_GT(service->eventsRequests.back().to, utcDay(2027, 2, 6)) << "the last row is fetched";
    EXPECT_EQ(ids(cellOn(utcDay(2027, 2, 5)).events), QStringList{"in February"});
}

// When the rows cannot hold the whole month, the grid moves down by whole weeks, just far enough
// to put the selected day in the last row. The rows of January begin on 28 December and 4, 11, 18
// and 25 January. The 29th is in the fifth, so four rows begin one week later, on 4 January, and a
// single row begins on the 25th.
TEST_F(CalendarViewModelTest, RowsTooFewForTheMonthKeepTheSelectedDayInTheGrid) {
    struct Case {
        const char* what;
        int weekCount;
        Date selected;
        Date gridStart;
    };
    // January 2026 from Sunday 28 December: five rows reach 31 January.
    const Case cases[] = {
        {"in the first rows: the month's first week on top", 4, utcDay(2026, 1, 20, 9),
         utcDay(2025, 12, 28)},
        {"past the fourth row: a week down", 4, utcDay(2026, 1, 29, 9), utcDay(2026, 1, 4)},
        {"one row: the selected day's week", 1, utcDay(2026, 1, 29, 9), utcDay(2026, 1, 25)},
        {"rows enough: the month's first week", 5, utcDay(2026, 1, 31, 9), utcDay(2025, 12, 28)},
    };
    for (const auto& c : cases) {
        MonthGridFixture fixture;
        fixture.preferences.weekCount.set(c.weekCount);
        fixture.start();
        // The day is selected after the start, so the running grid has to move for it.
        fixture.date.onNext(c.selected);
        ASSERT_EQ(fixture.cells.size(), std::size_t(7 * c.weekCount)) << c.what;
        EXPECT_EQ(fixture.cells.front().date, c.gridStart) << c.what;
        // Selections carry a time of day, here 09:00, while cells and the list are dated at
        // midnight.
        const Date selectedDay = fixture.dates->calendar().startOfDay(c.selected);
        EXPECT_TRUE(std::any_of(
            fixture.cells.begin(), fixture.cells.end(),
            [&](const auto& cell) { return cell.date == selectedDay && cell.isSelected; }))
            << c.what << ": the selected day is in the grid";
        ASSERT_TRUE(fixture.list) << c.what;
        EXPECT_EQ(fixture.list->date, selectedDay) << c.what << ": the list shows the selected day";
    }
}

// A stored preference may hold any number. The model limits it before use: 50 rows become 10, and
// a scaling of 5.0 becomes 1.6.
TEST_F(CalendarViewModelTest, SettingsOutsideTheSettingsPagesRangeAreClamped) {
    preferences.weekCount.set(50);
    preferences.calendarScaling.set(5.0);
    auto& grid = start();
    EXPECT_EQ(current(grid.weekCount()), 10);
    EXPECT_EQ(current(grid.calendarScaling()), 1.6);
}

TEST_F(CalendarViewModelTest, CellSizeFollowsScalingAndTheLunarCalendar) {
    struct Case {
        double scaling;
        bool lunar;
        QSizeF size;
    };
    // The size does not grow in proportion to the scaling: 1.2 times 25 would be 30, but 32 is
    // expected. The lunar calendar makes a cell wider and also taller than it is wide.
    const Case cases[] = {{1.0, false, {25, 25}},
                          {1.2, false, {32, 32}},
                          {1.0, true, {30, 38}},
                          {1.2, true, {38, 47.6}}};
    for (const auto& c : cases) {
        MonthGridFixture fixture;
        fixture.preferences.calendarScaling.set(c.scaling);
        fixture.preferences.calendarTextScaling.set(1.5);
        fixture.preferences.showLunarCalendar.set(c.lunar);
        auto& grid = fixture.start();
        const QSizeF size = current(grid.cellSize());
        EXPECT_NEAR(size.width(), c.size.width(), 1e-9) << c.scaling << c.lunar;
        EXPECT_NEAR(size.height(), c.size.height(), 1e-9) << c.scaling << c.lunar;
        // The two scalings multiply: 1.2 for size and 1.5 for text give 1.8.
        EXPECT_NEAR(current(grid.textScaling()), c.scaling * 1.5, 1e-9);
    }
}

// Ends at the following midnight, which is exactly 86400 seconds later because the days are in
// UTC.
EventModel allDay(const QString& id, Date day, const orvo::core::CalendarModel& calendar) {
    auto model = event(id, day, day.addingSeconds(86400), calendar);
    model.isAllDay = true;
    return model;
}

// Filters decide which events a cell lists, but the holiday mark must not depend on them. The
// event "Feast" is declined, all-day and in a holiday calendar, so several filters remove it from
// the list while its day stays marked.
TEST_F(CalendarViewModelTest, FiltersHideEventsButNeverHolidays) {
    const auto work = calendarModel(QStringLiteral("work"));
    const auto holidayCalendar = calendarModel(QStringLiteral("holidays"));
    auto declined =
        event(QStringLiteral("declined"), utcDay(2026, 1, 20, 9), utcDay(2026, 1, 20, 10), work);
    declined.type = EventType::event(EventStatus::declined);
    auto declinedHoliday = allDay(QStringLiteral("Feast"), utcDay(2026, 1, 21), holidayCalendar);
    declinedHoliday.type = EventType::event(EventStatus::declined);
    auto tagged = event(QStringLiteral("Café with Ana"), utcDay(2026, 1, 22, 9),
                        utcDay(2026, 1, 22, 10), work);
    tagged.tags = {QStringLiteral("Friends")};
    auto untagged =
        event(QStringLiteral("Cafe alone"), utcDay(2026, 1, 22, 11), utcDay(2026, 1, 22, 12), work);
    service->entries = {declined, declinedHoliday, tagged, untagged,
                        allDay(QStringLiteral("Offsite"), utcDay(2026, 1, 23), work)};
    preferences.holidayCalendars.set({QStringLiteral("holidays")});

    struct Case {
        const char* what;
        bool showDeclined;
        bool showAllDay;
        const char* search;
        QStringList visible;
    };
    // A search drops what does not match in each of its parts: a part with # is compared with
    // tags, the others with text. "#friends alone" finds nothing, since one event has only the tag
    // and the other only the word.
    const Case cases[] = {
        {"everything",
         true,
         true,
         "",
         {"declined", "Feast", "Café with Ana", "Cafe alone", "Offsite"}},
        {"declined hidden", false, true, "", {"Café with Ana", "Cafe alone", "Offsite"}},
        {"all-day hidden", true, false, "", {"declined", "Café with Ana", "Cafe alone"}},
        {"blank search is no search",
         true,
         true,
         "  \n ",
         {"declined", "Feast", "Café with Ana", "Cafe alone", "Offsite"}},
        {"a word ignores case and accents", true, true, "CAFE", {"Café with Ana", "Cafe alone"}},
        {"a tag in another case", true, true, "#friends", {"Café with Ana"}},
        {"a tag and a word", true, true, "#FRIENDS ana", {"Café with Ana"}},
        {"a tag and a word that misses", true, true, "#friends alone", {}},
    };
    // One model serves the whole table, so each row has to set all three inputs; otherwise it
    // would inherit those of the row before.
    start();
    for (const auto& c : cases) {
        preferences.showDeclinedEvents.set(c.showDeclined);
        preferences.showAllDayEvents.set(c.showAllDay);
        search.onNext(QString::fromUtf8(c.search));
        QStringList shown;
        for (const auto& cell : cells)
            shown += ids(cell.events);
        // One event can be in several cells, for example in its own day and in today's look-ahead.
        // The first occurrence is kept, so the order is that of the grid.
        shown.removeDuplicates();
        EXPECT_EQ(shown, c.visible) << c.what;
        EXPECT_TRUE(cellOn(utcDay(2026, 1, 21)).isHoliday) << c.what;
        // "Offsite" is all-day too, but its calendar is not a holiday calendar.
        EXPECT_FALSE(cellOn(utcDay(2026, 1, 23)).isHoliday) << c.what;
    }
}

// An event belongs to the days it really touches. An end at midnight does not reach into the next
// day, so "one day" is missing from the 21st, yet an event of no length at midnight still shows on
// its day. One that ends before it starts is not shown on the 24th, and one lasting a century
// appears on each day checked.
TEST_F(CalendarViewModelTest, DaysFollowTheMidnightFix) {
    const auto work = calendarModel(QStringLiteral("work"));
    service->entries = {
        allDay(QStringLiteral("one day"), utcDay(2026, 1, 20), work),
        event(QStringLiteral("zero length at midnight"), utcDay(2026, 1, 21), utcDay(2026, 1, 21),
              work),
        event(QStringLiteral("overnight"), utcDay(2026, 1, 22, 22), utcDay(2026, 1, 23, 1), work),
        event(QStringLiteral("ends before it starts"), utcDay(2026, 1, 24, 10),
              utcDay(2026, 1, 24, 9), work),
        event(QStringLiteral("since 1990"), utcDay(1990, 1, 1), utcDay(2090, 1, 1), work),
    };
    start();
    struct Case {
        Date day;
        QStringList events;
    };
    const Case cases[] = {
        {utcDay(2026, 1, 20), {"one day", "since 1990"}},
        {utcDay(2026, 1, 21), {"zero length at midnight", "since 1990"}},
        {utcDay(2026, 1, 22), {"overnight", "since 1990"}},
        {utcDay(2026, 1, 23), {"overnight", "since 1990"}},
        {utcDay(2026, 1, 24), {"since 1990"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(cellOn(c.day).events), c.events) << c.day.debugDescription().toStdString();
}

// With three future days, today covers the 15th to the 18th. An event at 23.99 hours on the 18th,
// about 23:59:24, is still in, and one at midnight on the 19th is out. Open reminders from earlier
// days come first in the list but are not in today's cell, and completed ones are left out.
TEST_F(CalendarViewModelTest, TodayListsTheNextDaysAndOpensWithOverdueReminders) {
    const auto work = calendarModel(QStringLiteral("work"));
    auto openReminder = event(QStringLiteral("open reminder"), utcDay(2026, 1, 10, 9),
                              utcDay(2026, 1, 10, 9), work);
    openReminder.type = EventType::reminder(false);
    auto doneReminder = event(QStringLiteral("done reminder"), utcDay(2026, 1, 11, 9),
                              utcDay(2026, 1, 11, 9), work);
    doneReminder.type = EventType::reminder(true);
    service->entries = {
        openReminder,
        doneReminder,
        event(QStringLiteral("today"), utcDay(2026, 1, 15, 9), utcDay(2026, 1, 15, 10), work),
        event(QStringLiteral("tomorrow"), utcDay(2026, 1, 16, 9), utcDay(2026, 1, 16, 10), work),
        event(QStringLiteral("third day, last second"), utcDay(2026, 1, 18, 23.99),
              utcDay(2026, 1, 19), work),
        event(QStringLiteral("fourth day"), utcDay(2026, 1, 19), utcDay(2026, 1, 19, 1), work),
    };
    preferences.futureEventsDays.set(3);
    start();
    const auto& today = cellOn(utcDay(2026, 1, 15));
    ASSERT_TRUE(today.isToday);
    EXPECT_EQ(ids(today.events), (QStringList{"today", "tomorrow", "third day, last second"}));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->date, utcDay(2026, 1, 15));
    EXPECT_EQ(ids(list->events),
              (QStringList{"open reminder", "today", "tomorrow", "third day, last second"}));

    date.onNext(utcDay(2026, 1, 16, 8));
    EXPECT_EQ(ids(list->events), (QStringList{"tomorrow"})) << "other days list only their own";
}

TEST_F(CalendarViewModelTest, HoverPreviewsTheDayOnlyWithAltWhenAsked) {
    const auto work = calendarModel(QStringLiteral("work"));
    service->entries = {event(QStringLiteral("on the 20th"), utcDay(2026, 1, 20, 9),
                              utcDay(2026, 1, 20, 10), work)};
    // With this option on, a hover alone does not change the list; Alt has to be held as well.
    preferences.dateHoverOption.set(true);
    start();
    hover.onNext(utcDay(2026, 1, 20));
    EXPECT_EQ(list->date, utcDay(2026, 1, 15)) << "without Alt the selection stays listed";
    modifiers.onNext(Qt::AltModifier);
    EXPECT_EQ(list->date, utcDay(2026, 1, 20));
    EXPECT_EQ(ids(list->events), QStringList{"on the 20th"});
    EXPECT_TRUE(cellOn(utcDay(2026, 1, 20)).isHovered);
    modifiers.onNext(Qt::NoModifier);
    EXPECT_EQ(list->date, utcDay(2026, 1, 15));

    // The pointer has not moved since, so the hover on the 20th still stands and takes effect as
    // soon as the option is off.
    preferences.dateHoverOption.set(false);
    EXPECT_EQ(list->date, utcDay(2026, 1, 20)) << "without the option any hover previews";
    date.onNext(utcDay(2026, 2, 3));
    EXPECT_EQ(list->date, utcDay(2026, 2, 3)) << "a new month clears the hover";
}

TEST_F(CalendarViewModelTest, SelectionAndHoverChangeOnlyTheCellsConcerned) {
    start();
    const auto before = cells;
    date.onNext(utcDay(2026, 1, 16, 9));
    int changed = 0;
    for (std::size_t k = 0; k < cells.size(); ++k)
        changed += cells[k] == before[k] ? 0 : 1;
    // The 15th loses the selection and the 16th gains it; the other 40 cells must compare equal.
    EXPECT_EQ(changed, 2);
    EXPECT_TRUE(cellOn(utcDay(2026, 1, 16)).isSelected);
}

// Makes one pending invitation a day at 10:00, named by its distance from 15 January. Offsets may
// be negative: -2 gives -38 hours from midnight on the 15th, which is 10:00 on the 13th.
std::vector<EventModel> pendingOnDays(int count, int firstOffset) {
    std::vector<EventModel> events;
    for (int k = 0; k < count; ++k) {
        const Date start = utcDay(2026, 1, 15, 24.0 * (firstOffset + k) + 10);
        auto model = event(QStringLiteral("invite %1").arg(firstOffset + k), start,
                           start.addingSeconds(3600));
        model.type = EventType::event(EventStatus::pending);
        events.push_back(model);
    }
    return events;
}

TEST_F(CalendarViewModelTest, InvitationsListTheTwelveNearestToTodayInStartOrder) {
    // Listed latest first, as a source may: the nearest must still win.
    auto entries = pendingOnDays(30, -2);
    std::reverse(entries.begin(), entries.end());
    service->entries = entries;
    auto& grid = start();
    EXPECT_TRUE(current(grid.hasPendingInvites()));
    showInvites.onNext(true);
    ASSERT_TRUE(list);
    // The distant past marks a list that belongs to no single day.
    EXPECT_EQ(list->date, Date::distantPast());
    QStringList expected;
    for (int k = 0; k < 12; ++k)
        expected.append(QStringLiteral("invite %1").arg(k));
    EXPECT_EQ(ids(list->events), expected) << "yesterday's and earlier invitations are over";
    EXPECT_EQ(list->total, 28u) << "the list says how many there are";

    // The text matches 2 and 20 to 27, nine in all. That is below the limit of twelve, so total
    // becomes 0, meaning that nothing was cut off.
    search.onNext(QStringLiteral("invite 2"));
    EXPECT_EQ(ids(list->events),
              (QStringList{"invite 2", "invite 20", "invite 21", "invite 22", "invite 23",
                           "invite 24", "invite 25", "invite 26", "invite 27"}));
    EXPECT_EQ(list->total, 0u) << "all of them shown";
}

// A search, unlike the invitations, also counts past events as near: of the offsets -15 to 14 it
// lists -5 to 6, five days before today, today itself and six after. Accepted events are no
// invitations, so the switch alone falls back to the selected day.
TEST_F(CalendarViewModelTest, SearchListsTheTwelveNearestMatchesAndFallsBackWithoutInvitations) {
    service->entries = pendingOnDays(30, -15);
    for (auto& entry : service->entries)
        entry.type = EventType::event(EventStatus::accepted);
    auto& grid = start();
    EXPECT_FALSE(current(grid.hasPendingInvites()));
    showInvites.onNext(true);
    EXPECT_EQ(list->date, utcDay(2026, 1, 15)) << "no invitations: the day";
    search.onNext(QStringLiteral("invite"));
    ASSERT_EQ(list->events.size(), 12u);
    EXPECT_EQ(list->date, Date::distantPast());
    EXPECT_EQ(list->events.front().id, QStringLiteral("invite -5"));
    EXPECT_EQ(list->events.back().id, QStringLiteral("invite 6"));
    EXPECT_EQ(list->total, 30u);
    // Matches -1 and -10 to -15, seven at most, so the list is not cut.
    search.onNext(QStringLiteral("invite -1"));
    ASSERT_FALSE(list->events.empty());
    EXPECT_LE(list->events.size(), 12u);
    EXPECT_EQ(list->total, 0u) << "a search that finds few says nothing more";
}

// An error from one fetch must not end the stream of fetches. The old events stay while the
// service fails, and the next change signal is still served.
TEST_F(CalendarViewModelTest, AFailedFetchKeepsTheGridAndLaterFetchesStillArrive) {
    service->entries = {
        event(QStringLiteral("kept"), utcDay(2026, 1, 20, 9), utcDay(2026, 1, 20, 10))};
    start();
    service->eventsFailure = std::make_exception_ptr(std::runtime_error("store gone"));
    service->announceDataChange();
    EXPECT_EQ(ids(cellOn(utcDay(2026, 1, 20)).events), QStringList{"kept"});
    service->eventsFailure = nullptr;
    // An empty answer is a real result: it has to clear the cell, which also proves that the later
    // fetch arrived.
    service->entries.clear();
    service->announceDataChange();
    EXPECT_TRUE(cellOn(utcDay(2026, 1, 20)).events.empty());
}

} // namespace
