/*
 * Checks how time zones are made from an identifier or a fixed offset, and which offset they
 * report for a given moment. An identifier may yield no zone, whereas an offset out of range is
 * limited and still gives one.
 */
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

using namespace orvo::platform;
using orvo::test::utc;

namespace {

TEST(TimeZone, UnknownIdentifiersAreRefused) {
    EXPECT_FALSE(TimeZone::fromIdentifier(QStringLiteral("Mars/Olympus_Mons")));
    EXPECT_FALSE(TimeZone::fromIdentifier(QString()));
    // This name is accepted as an identifier although it stands for no known place.
    EXPECT_TRUE(TimeZone::fromIdentifier(QStringLiteral("Etc/Unknown")));
}

TEST(TimeZone, OffsetsFollowDaylightSavingTime) {
    const auto prague = *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague"));
    EXPECT_EQ(prague.secondsFromGMT(utc(2026, 1, 10)), 3600);
    EXPECT_EQ(prague.secondsFromGMT(utc(2026, 7, 10)), 7200);
    EXPECT_TRUE(prague.isDaylightSavingTime(utc(2026, 7, 10)));
    EXPECT_FALSE(prague.isDaylightSavingTime(utc(2026, 1, 10)));
}

TEST(TimeZone, FixedOffsets) {
    const auto plusEight = TimeZone::fromSecondsFromGMT(28'800);
    EXPECT_EQ(plusEight.secondsFromGMT(utc(2026, 1, 1)), 28'800);
    EXPECT_EQ(plusEight.identifier(), QStringLiteral("GMT+08:00"));
    // The sign covers hours and minutes together: -5400 seconds is an hour and a half behind, not
    // -2 hours rounded down.
    EXPECT_EQ(TimeZone::fromSecondsFromGMT(-5'400).identifier(), QStringLiteral("GMT-01:30"));
    // Offsets keep their seconds and are not rounded to a whole minute.
    const auto odd = TimeZone::fromSecondsFromGMT(-3'601);
    EXPECT_EQ(odd.secondsFromGMT(utc(2026, 1, 1)), -3'601);
}

// Offsets read from calendar files and typed text can be anything: a zone stays within a day.
TEST(TimeZone, AnOffsetOfADayOrMoreIsHeldJustUnderADay) {
    constexpr int underADay = 86'399;
    // The rows start at the largest offset that is kept as it is. The smallest int has no positive
    // counterpart, so negating it before limiting would overflow.
    const std::vector<std::pair<int, int>> cases = {
        {86'399, underADay},
        {86'400, underADay},
        {72'252'061, underADay},
        {std::numeric_limits<int>::max(), underADay},
        {-86'400, -underADay},
        {std::numeric_limits<int>::min(), -underADay},
    };
    for (const auto& [asked, held] : cases)
        EXPECT_EQ(TimeZone::fromSecondsFromGMT(asked).secondsFromGMT(utc(2026, 1, 1)), held)
            << asked;
}

TEST(TimeZone, EqualityComparesRules) {
    // Zones obtained in different ways are equal when their rules match.
    EXPECT_EQ(*TimeZone::fromIdentifier(QStringLiteral("UTC")), TimeZone::utc());
    EXPECT_FALSE(*TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")) == TimeZone::utc());
}

} // namespace
