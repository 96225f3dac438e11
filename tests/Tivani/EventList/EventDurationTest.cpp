/*
 * Checks the text of an event's time span, with the zone named when it differs from the
 * formatter's. The events are given in UTC and the formatter carries the zone to compare with. The
 * last test takes the shortening of the zone's name by itself, on plain strings.
 */
#include "Tivani/EventList/EventDuration.h"

#include "tests/platform/foundation/DateFormatterTestSupport.h"

#include <gtest/gtest.h>

using orvo::app::DateIntervalFormatter;
using orvo::app::EventDuration;
using orvo::platform::DateStyle;
using orvo::platform::TimeZone;
using orvo::test::gregorian;
using orvo::test::utc;
using orvo::test::zone;

namespace {

TEST(EventDuration, NamesTheEventsZoneOnlyWhenItDiffers) {
    struct Case {
        const char* name;
        const char* formatterZone;
        const char* eventZone; // none: the formatter's
        const char* expected;
    } cases[] = {
        {"no zone", "Europe/Prague", nullptr, "3:00 - 4:00 PM"},
        {"the formatter's own zone", "Europe/Prague", "Europe/Prague", "3:00 - 4:00 PM"},
        {"another zone", "Europe/Prague", "America/New_York", "9:00 - 10:00 AM (EST)"},
        {"a zone told by its offset", "America/New_York", "America/Sao_Paulo",
         "11:00 AM - 12:00 PM (GMT-3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DateIntervalFormatter formatter(gregorian(c.formatterZone));
        formatter.setDateStyle(DateStyle::none);
        formatter.setTimeStyle(DateStyle::short_);
        const std::optional<TimeZone> eventZone =
            c.eventZone ? std::optional(zone(c.eventZone)) : std::nullopt;
        // 14:00 to 15:00 UTC in December is 15:00 to 16:00 in Prague but 9:00 to 10:00 in New
        // York, hence the changed hours along with the suffix.
        EXPECT_EQ(EventDuration::duration(utc(2026, 12, 16, 14), utc(2026, 12, 16, 15), eventZone,
                                          formatter),
                  QString::fromUtf8(c.expected));
        // The caller's formatter must come back with its own zone, even after a span was written
        // in the event's.
        EXPECT_EQ(formatter.timeZone(), zone(c.formatterZone));
    }
}

// The July date decides the name: New York is then four hours behind UTC, so 14:00 becomes 10:00
// and the suffix is EDT, not EST.
TEST(EventDuration, SummerTimeIsNamedForTheEventsDay) {
    DateIntervalFormatter formatter(gregorian("UTC"));
    formatter.setDateStyle(DateStyle::none);
    formatter.setTimeStyle(DateStyle::short_);
    EXPECT_EQ(EventDuration::duration(utc(2026, 7, 1, 14), utc(2026, 7, 1, 15),
                                      zone("America/New_York"), formatter),
              QStringLiteral("10:00 - 11:00 AM (EDT)"));
}

// Wherever `+0` stands, both characters go: `+05+0` loses two pairs and leaves `5`. `GMT+10` has a
// 1 after the plus and stays whole.
TEST(EventDuration, SuffixDropsEveryPlusZero) {
    EXPECT_EQ(EventDuration::zoneSuffix(QStringLiteral("GMT+01")), QStringLiteral("GMT1"));
    EXPECT_EQ(EventDuration::zoneSuffix(QStringLiteral("+05+0")), QStringLiteral("5"));
    EXPECT_EQ(EventDuration::zoneSuffix(QStringLiteral("GMT+10")), QStringLiteral("GMT+10"));
}

} // namespace
