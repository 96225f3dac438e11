#include "platform/calendarstore/RecurrenceRuleText.h"

#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;
using orvo::test::utc;
using orvo::test::zone;

namespace {

TEST(RecurrenceRuleText, RulesReadBackAsWritten) {
    const TimeZone prague = zone("Europe/Prague");
    RecurrenceRule weekly;
    weekly.frequency = RecurrenceFrequency::weekly;
    weekly.interval = 2;
    weekly.daysOfTheWeek = {{2, 0}, {4, 0}};
    weekly.recurrenceEnd = RecurrenceEnd::byCount(10);
    RecurrenceRule monthly;
    monthly.frequency = RecurrenceFrequency::monthly;
    monthly.daysOfTheWeek = {{6, -1}};
    RecurrenceRule yearly;
    yearly.frequency = RecurrenceFrequency::yearly;
    yearly.monthsOfTheYear = {3};
    yearly.daysOfTheMonth = {15};
    yearly.recurrenceEnd = RecurrenceEnd::byDate(utc(2030, 3, 15, 22, 59, 59));
    RecurrenceRule positions;
    positions.frequency = RecurrenceFrequency::monthly;
    positions.daysOfTheWeek = {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
    positions.setPositions = {-1};
    struct Case {
        const char* what;
        RecurrenceRule rule;
        const char* text;
    } cases[] = {
        {"weekly on two days, counted", weekly, "FREQ=WEEKLY;COUNT=10;INTERVAL=2;BYDAY=MO,WE"},
        {"the last Friday of each month", monthly, "FREQ=MONTHLY;BYDAY=-1FR"},
        {"yearly, ended by a UTC time", yearly,
         "FREQ=YEARLY;UNTIL=20300315T225959Z;BYMONTHDAY=15;BYMONTH=3"},
        {"the last weekday of the month", positions,
         "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecurrenceRuleText::format(c.rule, false, prague), QString::fromLatin1(c.text))
            << c.what;
        EXPECT_EQ(RecurrenceRuleText::parse(QString::fromLatin1(c.text), prague), c.rule) << c.what;
    }
}

TEST(RecurrenceRuleText, AnAllDaySeriesEndsOnADateOfItsZone) {
    const TimeZone prague = zone("Europe/Prague");
    RecurrenceRule daily;
    daily.recurrenceEnd = RecurrenceEnd::byDate(utc(2026, 5, 9, 22, 30)); // 10 May 00:30 in Prague
    EXPECT_EQ(RecurrenceRuleText::format(daily, true, prague),
              QStringLiteral("FREQ=DAILY;UNTIL=20260510"));
    const auto read =
        RecurrenceRuleText::parse(QStringLiteral("FREQ=DAILY;UNTIL=20260510"), prague);
    ASSERT_TRUE(read && read->recurrenceEnd && read->recurrenceEnd->endDate);
    EXPECT_EQ(*read->recurrenceEnd->endDate, utc(2026, 5, 10, 21, 59, 59));
}

TEST(RecurrenceRuleText, TextThatIsNoRuleReadsAsNone) {
    for (const char* text : {"", "hello", "INTERVAL=2", "RSCALE=CHINESE;FREQ=YEARLY"})
        EXPECT_FALSE(RecurrenceRuleText::parse(QString::fromLatin1(text), zone("UTC"))) << text;
}

} // namespace
