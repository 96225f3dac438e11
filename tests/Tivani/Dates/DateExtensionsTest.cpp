/*
 * Checks calendar arithmetic on dates and two collection helpers. The date functions take their
 * calendar, zone and current time from a provider, here fixed to Prague at one instant, so results
 * do not depend on the machine's clock or settings. Expected values are written as Prague wall
 * times and parsed by one helper, which lets a test cross a clock change or a year's end in
 * readable form. The collection helpers need no provider and are checked on small literals.
 */
#include "Tivani/Dates/CollectionExtensions.h"
#include "Tivani/Dates/DateExtensions.h"

#include "platform/foundation/DateFormatter.h"
#include "tests/RoridoDizi/FixedDateProvider.h"

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::platform::Calendar;
using orvo::platform::CalendarComponent;
using orvo::platform::Date;
using orvo::platform::DateComponents;
using orvo::platform::Locale;
using orvo::platform::TimeZone;
using orvo::test::FixedDateProvider;

namespace {

// The Czech locale begins the week on Monday, which the week tests below rely on.
const Calendar prague(Calendar::Identifier::gregorian, Locale(QStringLiteral("cs_CZ")),
                      *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));

// A wall time in Prague.
Date at(const QString& text) {
    // The same clock time means UTC+1 in winter and UTC+2 in summer. The text has to match the
    // pattern exactly, because the parsed result is dereferenced directly.
    return *orvo::platform::DateFormatter(QStringLiteral("yyyy-MM-dd HH:mm:ss"), prague).date(text);
}

struct DateExtensionsTest : ::testing::Test {
    // The extra 0.8 seconds give the provider's time a fraction, so a result in whole seconds
    // shows that the fraction was dropped.
    FixedDateProvider provider{prague,
                               at(QStringLiteral("2026-12-16 14:35:27")).addingSeconds(0.8)};
};

TEST_F(DateExtensionsTest, RoundingMovesToTheStartOfTheNextUnit) {
    struct Case {
        const char* what;
        QString date;
        CalendarComponent unit;
        QString rounded;
    };
    // Rounding goes strictly forward, so 10:00:00 becomes 11:00:00 and not itself. 16 December
    // 2026 is a Wednesday, so the next week begins on Monday the 21st, and the month after carries
    // into 2027.
    const Case cases[] = {
        {"an hour on its boundary still moves on", "2026-12-16 10:00:00", CalendarComponent::hour,
         "2026-12-16 11:00:00"},
        {"a second past the hour", "2026-12-16 10:00:01", CalendarComponent::hour,
         "2026-12-16 11:00:00"},
        {"any time of day to the next day", "2026-12-16 23:59:59", CalendarComponent::day,
         "2026-12-17 00:00:00"},
        {"a week begins on Monday here", "2026-12-16 09:00:00", CalendarComponent::weekOfYear,
         "2026-12-21 00:00:00"},
        {"the month after December", "2026-12-16 09:00:00", CalendarComponent::month,
         "2027-01-01 00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundedToNext(at(c.date), c.unit, provider), at(c.rounded)) << c.what;
}

TEST_F(DateExtensionsTest, StartOfAUnitUsesTheProvidersCalendar) {
    EXPECT_EQ(
        startOf(at(QStringLiteral("2026-12-16 14:00:00")), CalendarComponent::weekOfYear, provider),
        at(QStringLiteral("2026-12-14 00:00:00")));
    // 1 stands for Sunday, so the same Wednesday now belongs to the week that began on the 13th
    // instead of the 14th. The provider is made anew for each test, so the change does not carry
    // over.
    provider.setCalendar(prague.withFirstWeekday(1));
    EXPECT_EQ(
        startOf(at(QStringLiteral("2026-12-16 14:00:00")), CalendarComponent::weekOfYear, provider),
        at(QStringLiteral("2026-12-13 00:00:00")));
    EXPECT_EQ(
        startOf(at(QStringLiteral("2026-12-16 14:00:00")), CalendarComponent::month, provider),
        at(QStringLiteral("2026-12-01 00:00:00")));
}

TEST_F(DateExtensionsTest, AddingCarriesIntoLargerUnitsWithoutWrapping) {
    DateComponents month;
    // There is no 31 February, so the day is pulled back to the last one of that month, the 28th
    // in 2026, and the time of day is kept.
    month.month = 1;
    EXPECT_EQ(adding(at(QStringLiteral("2026-01-31 08:00:00")), month, provider),
              at(QStringLiteral("2026-02-28 08:00:00")));
    DateComponents hours;
    // 25 hours from 08:00 is one day and one hour, which here also crosses into the new year.
    hours.hour = 25;
    EXPECT_EQ(adding(at(QStringLiteral("2026-12-31 08:00:00")), hours, provider),
              at(QStringLiteral("2027-01-01 09:00:00")));
}

TEST_F(DateExtensionsTest, TheSameDayAtTheCurrentTimeInWholeSeconds) {
    // The given time of day, 08:10, is discarded: only the day comes from the argument, and the
    // time from the provider.
    EXPECT_EQ(withCurrentTime(at(QStringLiteral("2026-03-05 08:10:00")), provider),
              at(QStringLiteral("2026-03-05 14:35:27")));
    // The clocks go forward at 02:00 that day: the time elapsed since midnight lands an hour
    // later on the clock.
    EXPECT_EQ(withCurrentTime(at(QStringLiteral("2026-03-29 08:10:00")), provider),
              at(QStringLiteral("2026-03-29 15:35:27")));
}

TEST_F(DateExtensionsTest, EveryFieldOfADateInTheProvidersZoneOrAnotherCalendar) {
    const Date date = at(QStringLiteral("2026-12-16 14:35:27"));
    const DateComponents fields = components(date, provider);
    EXPECT_EQ(fields.year, 2026);
    EXPECT_EQ(fields.day, 16);
    EXPECT_EQ(fields.hour, 14);
    // Weekdays count from Sunday as 1, so Wednesday is 4 whichever day the week begins on. The day
    // of the year is 365 less the 15 days left in December, 350.
    EXPECT_EQ(fields.weekday, 4);
    EXPECT_EQ(fields.dayOfYear, 350);
    EXPECT_EQ(fields.timeZone, prague.timeZone());
    // Checked for presence and not for value: a nanosecond of 0 is still a field that was filled
    // in.
    EXPECT_TRUE(fields.era && fields.nanosecond && fields.weekOfYear && fields.isLeapMonth);

    // Only the way of counting days and months changes; the zone still comes from the provider, or
    // the hour and possibly the day would shift.
    const DateComponents chinese = components(date, provider, Calendar::Identifier::chinese);
    EXPECT_EQ(chinese.hour, 14) << "in the provider calendar's zone";
    EXPECT_EQ(chinese.month, 11);
    EXPECT_EQ(chinese.day, 8);
}

TEST_F(DateExtensionsTest, WhatTheCalendarCannotComputeLeavesTheDateUnchanged) {
    const Date date = at(QStringLiteral("2026-12-16 14:35:27"));
    // A time zone is a component without a start or a length, so there is no unit to compute and
    // the input comes back as it was.
    EXPECT_EQ(startOf(date, CalendarComponent::timeZone, provider), date);
    EXPECT_EQ(roundedToNext(date, CalendarComponent::timeZone, provider), date);
}

TEST(CollectionExtensions, AnIndexOutsideTheCollectionGivesNothing) {
    const std::vector<int> three{10, 20, 30};
    const std::vector<int> none;
    EXPECT_EQ(elementAt(three, 0), 10);
    EXPECT_EQ(elementAt(three, 2), 30);
    // A negative index has to be refused before any conversion to an unsigned size. Index types of
    // either sign are accepted, as the std::size_t case below shows.
    EXPECT_EQ(elementAt(three, -1), std::nullopt);
    EXPECT_EQ(elementAt(three, 3), std::nullopt);
    EXPECT_EQ(elementAt(three, std::size_t{3}), std::nullopt);
    EXPECT_EQ(elementAt(none, 0), std::nullopt);
    EXPECT_EQ(elementAt(QStringList{QStringLiteral("a")}, 0), QStringLiteral("a"));
}

struct Item {
    QString name;
    int rank;
    // Comparing the name as well as the rank lets the expected list tell items of equal rank
    // apart.
    friend bool operator==(const Item&, const Item&) = default;
};

TEST(CollectionExtensions, SortingByAKeyKeepsTheOrderOfEqualKeys) {
    const std::vector<Item> items{{"b", 2}, {"a", 1}, {"c", 2}, {"d", 1}};
    // Ranks 2, 1, 2, 1 put a and d first, then b and c, with each pair in its original order. An
    // unstable sort could swap them.
    EXPECT_EQ(sortedBy(items, &Item::rank),
              (std::vector<Item>{{"a", 1}, {"d", 1}, {"b", 2}, {"c", 2}}));
    // The key may also be computed by a callable instead of read through a member pointer.
    EXPECT_EQ(sortedBy(items, [](const Item& item) { return item.name; }).front().name,
              QStringLiteral("a"));
    EXPECT_TRUE(sortedBy(std::vector<Item>{}, &Item::rank).empty());
}

} // namespace
