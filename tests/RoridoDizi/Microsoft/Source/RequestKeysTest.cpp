/*
 * Pins the exact text of the keys built from dates and calendar ids, so that equal requests give
 * equal keys and different ones do not.
 */
#include "RoridoDizi/Microsoft/Source/RequestKeys.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

namespace orvo::test {
namespace {

TEST(RequestKeys, SecondsAreTheShortestTextThatReadsBack) {
    // Whole seconds keep a ".0", and 0.1 stays "0.1" instead of spelling out the digits of its
    // nearest binary value. Dates before 1970 give a negative number.
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {1714521600, "1714521600.0"},
        {1714521600.5, "1714521600.5"},
        {0.1, "0.1"},
        {-86400, "-86400.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::RequestKeys::seconds(platform::Date::fromSecondsSince1970(c.seconds)),
                  QString::fromLatin1(c.text))
            << c.text;
}

TEST(RequestKeys, CalendarViewKeysIgnoreTheOrderOfTheCalendars) {
    const platform::Date from = utc(2024, 9, 2);
    const platform::Date to = utc(2024, 9, 9);
    const QString key =
        core::RequestKeys::calendarView(from, to, {QStringLiteral("b"), QStringLiteral("a")});
    // The ids are sorted, so b and a become "a,b". The two numbers are a week apart, 604800
    // seconds.
    EXPECT_EQ(key, QStringLiteral("1725235200.0-1725840000.0-a,b"));
    EXPECT_EQ(core::RequestKeys::calendarView(from, to, {QStringLiteral("a"), QStringLiteral("b")}),
              key);
    // Half a second is enough for a different key: the end reads 1725840000.5 instead of
    // 1725840000.0.
    EXPECT_NE(core::RequestKeys::calendarView(from, to.addingSeconds(0.5), {QStringLiteral("a")}),
              core::RequestKeys::calendarView(from, to, {QStringLiteral("a")}));
}

TEST(RequestKeys, SharedKeysNameTheCalendarAndTheWindow) {
    EXPECT_EQ(core::RequestKeys::shared(QStringLiteral("c2"), {utc(2024, 4, 1), utc(2024, 9, 1)}),
              QStringLiteral("c2|1711929600.0|1725148800.0"));
}

} // namespace
} // namespace orvo::test
