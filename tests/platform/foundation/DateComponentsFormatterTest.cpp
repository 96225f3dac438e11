/*
 * Checks the text a formatter makes of the span between two dates under different styles, allowed
 * units, unit limits and treatments of zeros. The calendar given to the formatter supplies both
 * the language and the zone in which the days are counted. Spans or units that cannot be put into
 * words yield no string.
 */
#include "platform/foundation/DateComponentsFormatter.h"

#include "tests/platform/foundation/DateFormatterTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orvo::platform;
using orvo::test::gregorian;
using orvo::test::wallTime;

namespace {

using Units = DateComponentsFormatter::UnitsStyle;
using Zeros = DateComponentsFormatter::ZeroFormattingBehavior;
using C = CalendarComponent;

constexpr CalendarComponents kHoursMinutes{C::hour, C::minute};
constexpr CalendarComponents kDaysHoursMinutes{C::day, C::hour, C::minute};

TEST(DateComponentsFormatter, SpansInTheStylesAndLocales) {
    struct Case {
        const char* name;
        const char* locale;
        Units units;
        // Time in a unit that is not allowed moves into the next smaller one: 93,660 seconds
        // without days read 26h 1m.
        CalendarComponents allowed;
        // 0 sets no limit. With 2, a dropped zero takes no place: 1 day, 0 hours, 5 minutes gives
        // "1d 5m", while 1 day, 2 hours, 5 minutes loses its minutes.
        int maximumUnitCount;
        // One hour shows the difference: dropAll leaves "1h", none gives "1h 0m", and dropLeading
        // removes the zero days but keeps the minutes. If everything is zero, dropAll still leaves
        // the smallest unit, as in "0m".
        Zeros zeros;
        // A remainder below the smallest unit is cut, not rounded: 59 seconds are 0m.
        double seconds;
        const char* expected;
    } cases[] = {
        {"hours and minutes", "en_US", Units::abbreviated, kHoursMinutes, 0, Zeros::dropAll, 5400,
         "1h 30m"},
        {"a whole hour drops the zero minutes", "en_US", Units::abbreviated, kHoursMinutes, 0,
         Zeros::dropAll, 3600, "1h"},
        {"minutes alone", "en_US", Units::abbreviated, kHoursMinutes, 0, Zeros::dropAll, 60, "1m"},
        {"seconds below the smallest unit read as zero of it", "en_US", Units::abbreviated,
         kHoursMinutes, 0, Zeros::dropAll, 59, "0m"},
        {"more than a day stays in hours when days are not allowed", "en_US", Units::abbreviated,
         kHoursMinutes, 0, Zeros::dropAll, 26 * 3600 + 60, "26h 1m"},
        {"short", "en_US", Units::short_, kHoursMinutes, 0, Zeros::dropAll, 5400, "1 hr, 30 min"},
        {"full", "en_US", Units::full, kHoursMinutes, 0, Zeros::dropAll, 5400,
         "1 hour, 30 minutes"},
        {"a middle zero is dropped", "en_US", Units::abbreviated, kDaysHoursMinutes, 2,
         Zeros::dropAll, 86400 + 300, "1d 5m"},
        {"at most two units, the largest", "en_US", Units::abbreviated, kDaysHoursMinutes, 2,
         Zeros::dropAll, 86400 + 7200 + 300, "1d 2h"},
        {"zeros kept", "en_US", Units::abbreviated, kHoursMinutes, 0, Zeros::none, 3600, "1h 0m"},
        {"leading zeros dropped, trailing kept", "en_US", Units::abbreviated, kDaysHoursMinutes, 0,
         Zeros::dropLeading, 3600, "1h 0m"},
        {"Portuguese", "pt_BR", Units::abbreviated, kHoursMinutes, 0, Zeros::dropAll, 5400,
         "1 h 30 min"},
        {"Czech", "cs_CZ", Units::short_, kHoursMinutes, 0, Zeros::dropAll, 5400, "1 h, 30 min"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Calendar calendar = gregorian("UTC", c.locale);
        DateComponentsFormatter formatter(calendar);
        formatter.setUnitsStyle(c.units);
        formatter.setAllowedUnits(c.allowed);
        formatter.setMaximumUnitCount(c.maximumUnitCount);
        formatter.setZeroFormattingBehavior(c.zeros);
        // In UTC a day is 86,400 seconds long, so each row's seconds translate directly into days,
        // hours and minutes.
        const Date from = wallTime(calendar, 2026, 12, 16, 9);
        EXPECT_EQ(formatter.string(from, from.addingSeconds(c.seconds)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(DateComponentsFormatter, DaysAreCalendarDaysOfTheZone) {
    // 28 to 29 March 2026 in Prague is 23 hours across the spring-forward change.
    const Calendar prague = gregorian("Europe/Prague");
    DateComponentsFormatter formatter(prague);
    // Style and zero treatment keep their defaults, which abbreviate and drop zeros, so 1 day, 0
    // hours, 0 minutes reads "1d". Counted as elapsed time, the span would read 23h.
    formatter.setAllowedUnits(kDaysHoursMinutes);
    EXPECT_EQ(
        formatter.string(wallTime(prague, 2026, 3, 28, 12), wallTime(prague, 2026, 3, 29, 12)),
        QStringLiteral("1d"));
}

TEST(DateComponentsFormatter, NothingForUnformattableSpans) {
    DateComponentsFormatter formatter(gregorian("UTC"));
    const Date nan = Date::fromSecondsSince1970(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(formatter.string(nan, Date()), std::nullopt);
    // A weekday is a position in the week, not a length of time, so even a valid 60-second span
    // has nothing to show.
    formatter.setAllowedUnits(CalendarComponents{C::weekday});
    EXPECT_EQ(formatter.string(Date(), Date().addingSeconds(60)), std::nullopt);
}

} // namespace
