/*
 * Pins down how GraphDate turns Graph's pairs of local date-time text and zone name into instants
 * and back. Several tests measure against one instant, 09:00 UTC on a May day, when Prague is on
 * summer time. Parsing reads the text in the named zone; formatting writes whole seconds in a
 * given zone and drops the fraction. The last test compares two routes to the same zone with each
 * other instead of with fixed numbers.
 */
#include "RoridoDizi/Microsoft/Graph/GraphDate.h"

#include "tests/RoridoDizi/CoreTestSupport.h"

#include <gtest/gtest.h>

using orvo::core::GraphDate;
using orvo::core::GraphDateTimeZone;
using orvo::platform::Date;
using orvo::platform::TimeZone;

namespace {

// 2024-05-01 09:00:00 UTC
constexpr double kMay1At9Utc = 1714554000;

// Dereferences the lookup unchecked, so pass only identifiers that the zone database knows.
TimeZone zone(const char* identifier) {
    return *TimeZone::fromIdentifier(QString::fromLatin1(identifier));
}

} // namespace

TEST(GraphDate, ParsesGraphsFormsAndRefusesOthers) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // The zone comes in its own field, so text with a Z or an offset is refused. So are missing
    // seconds, a bare trailing dot, a leading space and full-width digits.
    const Case cases[] = {
        {"2024-05-01T09:00:00.0000000", kMay1At9Utc},
        {"2024-05-01T09:00:00.5000000", kMay1At9Utc + 0.5},
        {"2024-05-01T09:00:00.250", kMay1At9Utc + 0.25},
        {"2024-05-01T09:00:00", kMay1At9Utc},
        {"2024-05-01T09:00:00Z", std::nullopt},
        {"2024-05-01T09:00:00+02:00", std::nullopt},
        {"2024-05-01", std::nullopt},
        {"2024-05-01T09:00", std::nullopt},
        {"2024-13-01T09:00:00", std::nullopt},
        {"2023-02-29T09:00:00", std::nullopt},
        {"2024-05-01T24:00:00", std::nullopt},
        {"2024-05-01T09:00:00.", std::nullopt},
        {" 2024-05-01T09:00:00", std::nullopt},
        {"２０２４-05-01T09:00:00", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = GraphDate::parse({QString::fromUtf8(c.text), QStringLiteral("UTC")});
        EXPECT_EQ(parsed ? std::optional(parsed->secondsSince1970()) : std::nullopt, c.expected)
            << c.text;
    }
}

TEST(GraphDate, ReadsTheTextInTheNamedZone) {
    struct Case {
        const char* zone;
        double expected;
    };
    // An unknown or empty zone name reads as UTC instead of failing. Otherwise the zone's offset
    // is taken off: 09:00 in Prague at UTC+2 is 07:00 UTC, and 09:00 Pacific time at UTC-7 is
    // 16:00 UTC.
    const Case cases[] = {
        {"UTC", kMay1At9Utc},
        {"Not/AZone", kMay1At9Utc},
        {"", kMay1At9Utc},
        {"Europe/Prague", kMay1At9Utc - 2 * 3600},
        // Windows zone names go through the zone database's Windows table.
        {"Central Europe Standard Time", kMay1At9Utc - 2 * 3600},
        {"Pacific Standard Time", kMay1At9Utc + 7 * 3600},
        {"E. South America Standard Time", kMay1At9Utc + 3 * 3600},
    };
    for (const Case& c : cases) {
        const auto parsed = GraphDate::parse(
            {QStringLiteral("2024-05-01T09:00:00.0000000"), QString::fromLatin1(c.zone)});
        ASSERT_TRUE(parsed) << c.zone;
        EXPECT_EQ(parsed->secondsSince1970(), c.expected) << c.zone;
    }
}

TEST(GraphDate, FormatsWallClockTimeAndParsesItBack) {
    const Date instant = Date::fromSecondsSince1970(kMay1At9Utc + 0.75);
    EXPECT_EQ(GraphDate::format(instant, zone("Europe/Prague")),
              QStringLiteral("2024-05-01T11:00:00"));
    EXPECT_EQ(GraphDate::format(instant, TimeZone::utc()), QStringLiteral("2024-05-01T09:00:00"));
    // Formatting loses the 0.75 s, so the round trip through 06:00 in Sao Paulo lands on the whole
    // second.
    const auto back = GraphDate::parse({GraphDate::format(instant, zone("America/Sao_Paulo")),
                                        QStringLiteral("America/Sao_Paulo")});
    EXPECT_EQ(back, Date::fromSecondsSince1970(kMay1At9Utc));
}

TEST(GraphDate, Iso8601IsUtcWithoutFraction) {
    EXPECT_EQ(GraphDate::iso8601(Date::fromSecondsSince1970(kMay1At9Utc + 0.999)),
              QStringLiteral("2024-05-01T09:00:00Z"));
    // Seconds round down, not toward zero: -0.5 lies in the last second of 1969, where truncation
    // would give midnight of 1970.
    EXPECT_EQ(GraphDate::iso8601(Date::fromSecondsSince1970(-0.5)),
              QStringLiteral("1969-12-31T23:59:59Z"));
}

TEST(GraphDate, TimeZoneNamesIanaAndWindowsZones) {
    EXPECT_EQ(GraphDate::timeZone(QStringLiteral("Europe/Prague"))->identifier(),
              QStringLiteral("Europe/Prague"));
    EXPECT_EQ(GraphDate::timeZone(QStringLiteral("Pacific Standard Time"))->identifier(),
              QStringLiteral("America/Los_Angeles"));
    // Unlike parse, which falls back to UTC, this lookup gives an empty result for an unknown
    // name.
    EXPECT_FALSE(GraphDate::timeZone(QStringLiteral("Nowhere Standard Time")));
}

TEST(GraphDate, UtcTimesReadAsThroughTheZoneDatabase) {
    // "Etc/UTC" is the same zone under another name, read through the calendar.
    const char* const texts[] = {
        "1582-10-04T12:00:00",         "1899-12-31T23:59:59",     "1900-01-01T00:00:00",
        "1900-02-28T23:59:59.5",       "1970-01-01T00:00:00",     "1969-12-31T23:59:59.9999999",
        "2000-02-29T12:30:45.1234567", "2024-03-31T02:30:00",     "2100-02-28T23:59:59",
        "2100-03-01T00:00:00.0000001", "9999-12-31T23:59:59.999", "2024-02-30T00:00:00",
    };
    for (const char* text : texts) {
        const QString dateTime = QString::fromLatin1(text);
        // Whole optionals are compared, so the two routes must also agree on the impossible 30
        // February.
        EXPECT_EQ(GraphDate::parse({dateTime, QStringLiteral("UTC")}),
                  GraphDate::parse({dateTime, QStringLiteral("Etc/UTC")}))
            << text;
    }
}
