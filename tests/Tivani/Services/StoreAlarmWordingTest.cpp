/*
 * Checks the words that tell when an alarm's item takes place: today, tomorrow or yesterday with a
 * time, or else a full date. Each row fixes the present moment and the item's date in UTC and a
 * time zone for the user, and compares the exact text.
 */
#include "Tivani/Services/StoreAlarmWording.h"

#include "Tivani/Strings/StringTable.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using orvo::app::StoreAlarmWording;
using orvo::platform::Date;
using orvo::platform::storealarms::StoreAlarm;
using orvo::test::gregorian;
using orvo::test::utc;

namespace {

// The day is the user's: at 00:30 in Prague it is already the next day there, though not in UTC.
TEST(StoreAlarmWording, TellsTheItemsTimeByTheUsersDay) {
    // The expected texts are English, so in another language the rows could not match.
    if (orvo::app::StringTable::language() != orvo::app::StringTable::Language::en)
        GTEST_SKIP() << "the user's language is not English";
    const auto prague = gregorian("Europe/Prague");
    // 23:30 UTC on 28 March is 00:30 on the 29th in Prague. Summer time begins that night, so
    // 08:00 UTC later that day reads 10:00, while 20:00 UTC the evening before reads 9 PM.
    const Date now = utc(2026, 3, 28, 23, 30);
    struct Case {
        const char* what;
        Date itemDate;
        bool allDay;
        // UTF-16 text because of the narrow no-break space before AM and PM; an ordinary space
        // would not match.
        const char16_t* expected;
    } cases[] = {
        {"later the same local day", utc(2026, 3, 29, 8), false, u"Today at 10:00\u202fAM"},
        {"the next local day", utc(2026, 3, 30, 7), false, u"Tomorrow at 9:00\u202fAM"},
        {"the local day before", utc(2026, 3, 28, 20), false, u"Yesterday at 9:00\u202fPM"},
        {"all day, today", utc(2026, 3, 28, 23), true, u"Today"},
        {"further off", utc(2026, 4, 2, 7), false, u"Apr 2, 2026, 9:00\u202fAM"},
    };
    for (const Case& c : cases) {
        StoreAlarm alarm;
        alarm.itemDate = c.itemDate;
        alarm.isAllDay = c.allDay;
        EXPECT_EQ(StoreAlarmWording::when(alarm, now, prague), QString::fromUtf16(c.expected))
            << c.what;
    }
}

// A notification's day words count the user's calendar days, not 24-hour spans.
TEST(StoreAlarmWording, NamesNearDaysByTheCalendarNotTheHours) {
    if (orvo::app::StringTable::language() != orvo::app::StringTable::Language::en)
        GTEST_SKIP() << "the user's language is not English";
    struct Case {
        const char* what;
        const char* zone;
        Date now;
        Date itemDate;
        const char16_t* expected;
    } cases[] = {
        {"44 hours back from Friday 06:00 is Wednesday", "Europe/Prague", utc(2026, 12, 18, 5),
         utc(2026, 12, 16, 9), u"Dec 16, 2026, 10:00\u202fAM"},
        {"Thursday 10:00 is yesterday", "Europe/Prague", utc(2026, 12, 18, 5), utc(2026, 12, 17, 9),
         u"Yesterday at 10:00\u202fAM"},
        {"a day begun at 01:00 has a tomorrow", "America/Sao_Paulo", utc(2018, 11, 4, 14),
         utc(2018, 11, 5, 2, 30), u"Tomorrow at 12:30\u202fAM"},
        {"one second before midnight", "Asia/Kolkata", utc(2026, 12, 17, 18, 30),
         utc(2026, 12, 17, 18, 29, 59), u"Yesterday at 11:59\u202fPM"},
    };
    for (const Case& c : cases) {
        StoreAlarm alarm;
        alarm.itemDate = c.itemDate;
        // The calendar is built for each row, as the zone decides where one day ends and the next
        // begins.
        EXPECT_EQ(StoreAlarmWording::when(alarm, c.now, gregorian(c.zone)),
                  QString::fromUtf16(c.expected))
            << c.what;
    }
}

} // namespace
