/*
 * Checks how a drag in points becomes new start and end times for an event. The small steps are
 * tested first: snapping to quarter hours, then points to minutes and to day columns. Move and
 * resize build on them, and result picks one of the two from the drag kind. A move keeps the
 * event's length and a resize keeps its start, while both hold to the limits of the day. The later
 * tests cover values that are not finite, huge values, and days whose length or first hour is
 * unusual.
 */
#include "RoridoDizi/Layout/EventDragMath.h"

#include "tests/RoridoDizi/Layout/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orvo::core;
using orvo::platform::Date;
using orvo::test::gregorian;
using orvo::test::wallTime;

namespace {

const auto calendar = gregorian("UTC");

Date at(int day, int hour, int minute = 0) {
    return wallTime(calendar, 2026, 12, day, hour, minute);
}

TEST(EventDragMath, SnapsToQuarterHoursHalfAwayFromZero) {
    struct Case {
        double minutes;
        // Multiples of 15, with halves going away from zero: 7.5 gives 15 and -7.5 gives -15,
        // while 52 is nearer to 45 than to 60.
        std::int64_t snapped;
    } cases[] = {{7.4, 0}, {7.5, 15}, {-7.5, -15}, {52, 45}, {-52, -45}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(EventDragMath::snap(c.minutes), c.snapped) << c.minutes;
}

TEST(EventDragMath, PointsBecomeMinutesAndColumns) {
    EXPECT_EQ(EventDragMath::minuteDelta(30, 60), 30);
    // An hour of no height gives no movement instead of a division by zero.
    EXPECT_EQ(EventDragMath::minuteDelta(30, 0), 0);
    struct Case {
        double translation;
        // Columns are 100 wide, so 149 rounds to one column and 150 to two. The delta is then
        // limited so that the target stays among the columns: from column 6, -1000 would be ten
        // columns back but stops at -6, which is column 0.
        std::int64_t columnIndex, dayCount, expected;
    } cases[] = {
        {149, 0, 7, 1}, {150, 0, 7, 2}, {500, 0, 1, 0}, {300, 6, 7, 0}, {-1000, 6, 7, -6}, {-50, 3, 7, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventDragMath::dayDelta(c.translation, 100, c.columnIndex, c.dayCount), c.expected) << c.translation;
    EXPECT_EQ(EventDragMath::dayDelta(300, 0, 0, 7), 0);
}

TEST(EventDragMath, Moves) {
    struct Case {
        const char* what;
        Date start, end;
        std::int64_t days;
        double minutes;
        // The start is snapped and held between midnight and 23:45, then the end follows at the
        // old distance. 23:30 plus 60 minutes would be 00:30, so it stops at 23:45 and the end may
        // pass midnight to 00:45.
        Date expectedStart, expectedEnd;
    } cases[] = {
        {"snaps the start, keeps the length", at(10, 10, 7), at(10, 11, 7), 0, 0, at(10, 10), at(10, 11)},
        {"clamps at 23:45", at(10, 23, 30), at(11, 0, 30), 0, 60, at(10, 23, 45), at(11, 0, 45)},
        {"clamps at midnight", at(10, 0, 10), at(10, 0, 40), 0, -60, at(10, 0), at(10, 0, 30)},
        {"to the next day", at(10, 9, 0), at(10, 10, 30), 1, 0, at(11, 9), at(11, 10, 30)},
    };
    for (const auto& c : cases) {
        const auto [start, end] = EventDragMath::move(c.start, c.end, c.days, c.minutes, calendar);
        EXPECT_EQ(start, c.expectedStart) << c.what;
        EXPECT_EQ(end, c.expectedEnd) << c.what;
    }
}

TEST(EventDragMath, Resizes) {
    struct Case {
        const char* what;
        Date start, end;
        double minutes;
        // The dragged end is snapped as minutes from the midnight of the start's day, then kept at
        // least 15 minutes after the start and no later than the next midnight. From 10:07 the
        // minimum gives 10:22, off the grid; 10:00 plus 20 minutes is minute 620, which snaps to
        // 615, or 10:15.
        Date expectedEnd;
    } cases[] = {
        {"at least fifteen minutes", at(10, 10), at(10, 10, 30), -60, at(10, 10, 15)},
        {"the minimum is not snapped", at(10, 10, 7), at(10, 10, 30), -60, at(10, 10, 22)},
        {"capped at the next midnight", at(10, 22), at(10, 23), 300, at(11, 0)},
        {"an overnight end is measured from the start's day", at(10, 22), at(11, 2), 0, at(11, 0)},
        {"snapped on the grid", at(10, 9), at(10, 10), 20, at(10, 10, 15)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventDragMath::resize(c.start, c.end, c.minutes, calendar), c.expectedEnd) << c.what;
}

TEST(EventDragMath, AResizeNeverMovesTheStart) {
    // The 500 points across would be five columns in a move, but a resize ignores them; 60 points
    // down at 60 to the hour add one hour.
    const auto [start, end] = EventDragMath::result(EventDragKind::resize, at(10, 10), at(10, 11), {500, 60}, 60, 100, 0,
                                                    7, calendar);
    EXPECT_EQ(start, at(10, 10));
    EXPECT_EQ(end, at(10, 12));
}

TEST(EventDragMath, AMoveTranslatesBothWays) {
    // One column of 100 points across is a day, and 30 points down are half an hour.
    const auto [start, end] =
        EventDragMath::result(EventDragKind::move, at(10, 10), at(10, 11), {100, 30}, 60, 100, 0, 7, calendar);
    EXPECT_EQ(start, at(11, 10, 30));
    EXPECT_EQ(end, at(11, 11, 30));
}

TEST(EventDragMath, TranslationsThatAreNotNumbersLeaveTheEventWhereItWas) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        EventDragKind kind;
        EventDragMath::Translation translation;
        double hourHeight, columnWidth;
    } cases[] = {
        {"move down by no number", EventDragKind::move, {0, nan}, 60, 100},
        {"move down without end", EventDragKind::move, {0, infinity}, 60, 100},
        {"move up without end", EventDragKind::move, {0, -infinity}, 60, 100},
        {"move across by no number", EventDragKind::move, {nan, 0}, 60, 100},
        {"an hour of no height", EventDragKind::move, {0, 30}, nan, 100},
        {"resize by no number", EventDragKind::resize, {0, nan}, 60, 100},
        {"resize without end", EventDragKind::resize, {0, infinity}, 60, 100},
    };
    for (const auto& c : cases) {
        // Both times already lie on the quarter-hour grid, so a delta of zero leaves them exactly
        // as they were. Infinity counts as no movement here, unlike the huge but finite drags of
        // the next test.
        const auto [start, end] = EventDragMath::result(c.kind, at(10, 10), at(10, 11), c.translation, c.hourHeight,
                                                        c.columnWidth, 3, 7, calendar);
        EXPECT_EQ(start, at(10, 10)) << c.what;
        EXPECT_EQ(end, at(10, 11)) << c.what;
    }
    EXPECT_EQ(EventDragMath::snap(nan), 0);
    EXPECT_EQ(EventDragMath::dayDelta(nan, 100, 3, 7), 0);
}

TEST(EventDragMath, HugeDragsStopAtTheDaysEdges) {
    // 1e300 minutes do not fit a 64-bit integer, and converting such a double is undefined in C++,
    // so the limits must take hold before any conversion.
    const auto [start, end] = EventDragMath::move(at(10, 10), at(10, 11), 0, 1e300, calendar);
    EXPECT_EQ(start, at(10, 23, 45));
    EXPECT_EQ(end, at(11, 0, 45));
    EXPECT_EQ(EventDragMath::move(at(10, 10), at(10, 11), 0, -1e300, calendar).first, at(10, 0));
    EXPECT_EQ(EventDragMath::resize(at(10, 10), at(10, 11), 1e300, calendar), at(11, 0));
    EXPECT_EQ(EventDragMath::resize(at(10, 10), at(10, 11), -1e300, calendar), at(10, 10, 15));
    // The quotient overflows to infinity, yet it still stops at the last column, three to the
    // right of column 3; a NaN gives 0 instead.
    EXPECT_EQ(EventDragMath::dayDelta(1e300, 1e-300, 3, 7), 3);
}

TEST(EventDragMath, OnADayWhoseMidnightIsSkipped) {
    // 7 September 2025 in Santiago began at 01:00 and lasted 23 hours.
    const auto santiago = gregorian("America/Santiago");
    const auto day = [&](int hour, int minute = 0) { return wallTime(santiago, 2025, 9, 7, hour, minute); };
    EXPECT_EQ(EventDragMath::resize(day(22), day(23), 300, santiago), wallTime(santiago, 2025, 9, 8));
    // The last start is 23:45 by the clock, although this day has only 23 hours.
    EXPECT_EQ(EventDragMath::move(day(22), day(23), 0, 600, santiago).first, day(23, 45));
    // The earliest start is the first instant the day has, 01:00, not a midnight that never
    // occurred.
    EXPECT_EQ(EventDragMath::move(day(2), day(3), 0, -600, santiago).first, day(1));
    EXPECT_EQ(EventDragMath::move(day(10), day(11), 1, 0, santiago).first, wallTime(santiago, 2025, 9, 8, 10));
}

TEST(EventDragMath, DropsAcrossDaylightSavingChangesKeepTheClockTime) {
    const auto prague = gregorian("Europe/Prague");
    // From the 23-hour spring day to the next day, 10:00 stays 10:00.
    const auto [start, end] = EventDragMath::move(wallTime(prague, 2026, 3, 29, 10), wallTime(prague, 2026, 3, 29, 11),
                                                  1, 0, prague);
    // 10:00 on the spring day is nine hours after its midnight; carrying those nine hours over to
    // the 30th would give 09:00.
    EXPECT_EQ(start, wallTime(prague, 2026, 3, 30, 10));
    EXPECT_EQ(end, wallTime(prague, 2026, 3, 30, 11));
    // Onto the autumn day, 18:00 stays 18:00 although the day is an hour longer.
    const auto [autumnStart, autumnEnd] =
        EventDragMath::move(wallTime(prague, 2026, 10, 24, 18), wallTime(prague, 2026, 10, 24, 19), 1, 0, prague);
    EXPECT_EQ(autumnStart, wallTime(prague, 2026, 10, 25, 18));
    EXPECT_EQ(autumnEnd, wallTime(prague, 2026, 10, 25, 19));
}

TEST(EventDragMath, TheLongAutumnDayCanBeFilledToItsEnd) {
    const auto prague = gregorian("Europe/Prague");
    // With the repeated hour, 23:00 is already 1440 minutes after midnight, so a fixed cap of 1440
    // would stop the end an hour short.
    EXPECT_EQ(EventDragMath::resize(wallTime(prague, 2026, 10, 25, 22), wallTime(prague, 2026, 10, 25, 23), 600, prague),
              wallTime(prague, 2026, 10, 26));
    const auto [start, end] = EventDragMath::move(wallTime(prague, 2026, 10, 25, 22), wallTime(prague, 2026, 10, 25, 23),
                                                  0, 600, prague);
    EXPECT_EQ(start, wallTime(prague, 2026, 10, 25, 23, 45));
    EXPECT_EQ(end, start.addingSeconds(3600));
}

} // namespace
