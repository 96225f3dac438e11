/*
 * Checks the values a month grid cell derives for painting, and the colour, palette and view mode
 * helpers around it. The cell model is a plain value: cellOn fills in what the tests share, a test
 * then changes single fields, and borderColor and dots compute their answer from the fields alone.
 * Most tests run a table of cases whose label or flags are printed on failure, so a broken row can
 * be told from the others.
 */
#include "Tivani/MonthGrid/CalendarCellViewModel.h"
#include "Tivani/MonthGrid/CalendarTheme.h"

#include "tests/Tivani/MonthGrid/MonthGridFixture.h"

#include <gtest/gtest.h>

using namespace orvo::app;
using namespace orvo::test;
using orvo::core::CalendarColor;
using orvo::core::EventType;

namespace {

// Builds a cell inside the month with the UTC calendar, so day limits do not depend on the time
// zone of the machine. The today, selected and hovered flags keep their defaults.
CalendarCellViewModel cellOn(orvo::platform::Date day, std::vector<orvo::core::EventModel> events,
                             EventDotsStyle style = EventDotsStyle::multiple) {
    CalendarCellViewModel cell;
    cell.date = day;
    cell.inMonth = true;
    cell.events = std::move(events);
    cell.dotsStyle = style;
    cell.calendar = utcCalendar();
    return cell;
}

TEST(CalendarCellViewModel, BorderMarksTodayOverSelectionOverHover) {
    struct Case {
        bool today, selected, hovered;
        GridColor border;
    };
    // Each row clears the strongest flag still set in the row before, so the expected colour is
    // that of the strongest one left: with all three set, accent for today wins.
    const Case cases[] = {
        {true, true, true, GridColor::accent()},
        {false, true, true, GridColor::secondaryLabel()},
        {false, false, true, GridColor::tertiaryLabel()},
        {false, false, false, GridColor::clear()},
    };
    for (const auto& c : cases) {
        auto cell = cellOn(utcDay(2026, 1, 15), {});
        cell.isToday = c.today;
        cell.isSelected = c.selected;
        cell.isHovered = c.hovered;
        EXPECT_EQ(cell.borderColor(), c.border) << c.today << c.selected << c.hovered;
    }
}

TEST(CalendarCellViewModel, DotsCountOpenItemsOfTheDayByStyle) {
    const auto day = utcDay(2026, 1, 15);
    const auto blue =
        calendarModel(QStringLiteral("b"), QStringLiteral("B"), CalendarColor::systemBlue);
    const auto alsoBlue =
        calendarModel(QStringLiteral("b2"), QStringLiteral("C"), CalendarColor::systemBlue);
    const auto red =
        calendarModel(QStringLiteral("a"), QStringLiteral("a"), CalendarColor::systemRed);
    // The other account puts green first, although its calendar id "z" would sort last.
    const auto green = calendarModel(QStringLiteral("z"), QStringLiteral("A"),
                                     CalendarColor::systemGreen, QStringLiteral("Another account"));
    // A reminder has no length: it starts and ends at 01:00. The open one is a copy that differs
    // only in its completed flag, so the flag alone explains the different dots.
    auto done =
        event(QStringLiteral("done"), day.addingSeconds(3600), day.addingSeconds(3600), red);
    done.type = EventType::reminder(true);
    auto open = done;
    open.type = EventType::reminder(false);
    // A cell can hold events of later days, because today's cell also lists the days ahead. Dots
    // must therefore check the day and not just count the events.
    const auto nextDay =
        event(QStringLiteral("tomorrow"), utcDay(2026, 1, 16, 9), utcDay(2026, 1, 16, 10), red);
    const auto meeting =
        event(QStringLiteral("m"), day.addingSeconds(7200), day.addingSeconds(9000), blue);

    struct Case {
        const char* what;
        std::vector<orvo::core::EventModel> events;
        EventDotsStyle style;
        std::vector<GridColor> dots;
    };
    // An empty result is still one clear dot, never an empty list. In the last row four calendars
    // give three dots, since the two blue ones merge; red, titled "a", comes before blue, titled
    // "B", so the title order ignores case.
    const Case cases[] = {
        {"nothing keeps one clear dot", {}, EventDotsStyle::multiple, {GridColor::clear()}},
        {"a completed reminder counts for nothing",
         {done},
         EventDotsStyle::multiple,
         {GridColor::clear()}},
        {"an open reminder counts",
         {open},
         EventDotsStyle::multiple,
         {GridColor::of(CalendarColor::systemRed)}},
        {"tomorrow's look-ahead is not dotted",
         {nextDay},
         EventDotsStyle::multiple,
         {GridColor::clear()}},
        {"none hides every dot", {meeting, open}, EventDotsStyle::none, {GridColor::clear()}},
        {"one neutral dot",
         {meeting, open},
         EventDotsStyle::single_neutral,
         {GridColor::secondaryLabel()}},
        {"one accent dot",
         {meeting, open},
         EventDotsStyle::single_highlighted,
         {GridColor::accent()}},
        {"calendars of one colour give one dot, ordered by account then title",
         {event(QStringLiteral("1"), day, day, blue),
          event(QStringLiteral("2"), day, day, alsoBlue), event(QStringLiteral("3"), day, day, red),
          event(QStringLiteral("4"), day, day, green)},
         EventDotsStyle::multiple,
         {GridColor::of(CalendarColor::systemGreen), GridColor::of(CalendarColor::systemRed),
          GridColor::of(CalendarColor::systemBlue)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cellOn(day, c.events, c.style).dots(), c.dots) << c.what;
}

TEST(CalendarCellViewModel, ModelsAreEqualOnlyWhenEveryFieldIs) {
    const auto a = cellOn(utcDay(2026, 1, 15), {});
    auto b = cellOn(utcDay(2026, 1, 15), {});
    EXPECT_EQ(a, b);
    // A flag that affects only the look must count in the comparison too, or a hover would pass as
    // no change.
    b.isHovered = true;
    EXPECT_NE(a, b);
}

TEST(GridColor, ColoursWithoutAnSrgbFormGiveTheFallbackHex) {
    EXPECT_EQ(hexOf(QColor()), QStringLiteral("#3499FF"));
    EXPECT_EQ(hexOf(QColor::fromRgbF(1, 0.5f, 0)), QStringLiteral("#FF8000"));
    EXPECT_EQ(calendarQColor(CalendarColor::controlAccent, true), QColor(0x34, 0x99, 0xFF));
}

TEST(CalendarTheme, AvatarPaletteHasEightOpaqueColoursStartingWithBlue) {
    const auto& palette = CalendarTheme::avatarPalette();
    ASSERT_EQ(palette.size(), 8u);
    // QColor stores its channels as integers, so 0.20 does not come back exactly and needs a
    // tolerance. An alpha of 1 does come back exactly.
    EXPECT_NEAR(palette[0].redF(), 0.20, 1e-4);
    EXPECT_NEAR(palette[0].greenF(), 0.47, 1e-4);
    EXPECT_NEAR(palette[0].blueF(), 0.85, 1e-4);
    for (const auto& color : palette)
        EXPECT_EQ(color.alphaF(), 1.0f);
}

// The match is case-sensitive, and an unknown text gives no value instead of a default mode.
TEST(CalendarViewMode, RawValuesAreExact) {
    EXPECT_EQ(calendarViewModeFromRaw(QStringLiteral("week")), CalendarViewMode::week);
    EXPECT_EQ(calendarViewModeFromRaw(QStringLiteral("Week")), std::nullopt);
    EXPECT_EQ(calendarViewModeFromRaw(QString()), std::nullopt);
}

} // namespace
