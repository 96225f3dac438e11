/*
 * Checks the Chinese calendar text of a month cell from the bottom up. The first tests pin the
 * lunar date and the solar term days to known dates. A further test shifts the device's zone to
 * show that a term stays on its Chinese date. The last one feeds dates and holiday titles through
 * the cell plugin, which picks one text in a fixed order: a recognised holiday, then a term, then
 * the lunar day. Each test walks a table of cases, and the messages carry the case's label or
 * index.
 */
#include "Tivani/MonthGrid/ChineseCalendarCellPlugin.h"
#include "Tivani/MonthGrid/ChineseLunarDate.h"
#include "Tivani/MonthGrid/ChineseSolarTerm.h"

#include "tests/Tivani/MonthGrid/MonthGridFixture.h"

#include <gtest/gtest.h>

using namespace orvo::app;
using namespace orvo::test;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::TimeZone;

namespace {

// The offset is fixed, with no daylight saving, so in these zones a local day is exactly 86400
// seconds long.
Calendar deviceCalendar(int secondsEast) {
    return utcCalendar(1, TimeZone::fromSecondsFromGMT(secondsEast));
}

// Midnight of a civil date in a zone `secondsEast` of UTC.
Date localMidnight(int year, unsigned month, unsigned day, int secondsEast) {
    // Zones east of UTC reach midnight earlier, hence the minus sign. For Tokyo (32400 seconds)
    // midnight of 21 December is 15:00 UTC on the 20th; for New York (-18000) midnight of 4
    // February is 05:00 UTC on the 4th.
    return utcDay(year, month, day).addingSeconds(-secondsEast);
}

TEST(ChineseLunarDate, NamesTheDayOrOnItsFirstDayTheMonth) {
    struct Case {
        const char* what;
        Date date;
        QString cellText;
        QString fullText;
        bool isFirstDay;
    };
    // Hour 4 UTC is noon in China, so the civil day is the same whether the date is read in UTC or
    // in Chinese time.
    const Case cases[] = {
        {"new year's day", utcDay(2026, 2, 17, 4), QStringLiteral("正月"),
         QStringLiteral("正月初一"), true},
        {"its second day", utcDay(2026, 2, 18, 4), QStringLiteral("初二"),
         QStringLiteral("正月初二"), false},
        {"a leap month's first day", utcDay(2025, 7, 25, 4), QStringLiteral("闰六月"),
         QStringLiteral("闰六月初一"), true},
        {"the last month", utcDay(2026, 2, 16, 4), QStringLiteral("廿九"),
         QStringLiteral("腊月廿九"), false},
    };
    for (const auto& c : cases) {
        const auto lunar = ChineseLunarDate::from(c.date, TimeZone::utc());
        // Stops the test here on an empty result, because the lines below dereference it.
        ASSERT_TRUE(lunar) << c.what;
        EXPECT_EQ(lunar->cellText, c.cellText) << c.what;
        EXPECT_EQ(lunar->fullText, c.fullText) << c.what;
        EXPECT_EQ(lunar->isFirstDay, c.isFirstDay) << c.what;
    }
}

TEST(ChineseSolarTerm, TermsFallOnTheirDayInChina) {
    struct Case {
        int year;
        int index;
        orvo::platform::CivilDate day;
    };
    // The index counts the terms of a civil year from January: 0 is 小寒 on 5 January and 23 is 冬至
    // in late December.
    const Case cases[] = {
        {2026, 5, {2026, 3, 20}},   // 春分, the equinox
        {2025, 23, {2025, 12, 21}}, // 冬至, the solstice
        {2026, 2, {2026, 2, 4}},    // 立春, 04:02 in China, still 3 February in the Americas
        {2026, 0, {2026, 1, 5}},    // 小寒
    };
    for (const auto& c : cases) {
        const auto days = ChineseSolarTerm::termDays(c.year);
        const auto& day = days[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(day.year, c.day.year) << c.index;
        EXPECT_EQ(day.month, c.day.month) << c.index;
        EXPECT_EQ(day.day, c.day.day) << c.index;
    }
}

// A term belongs to the cell of its date in China, read against the cell's own civil day:
// east of UTC+8 the cell's midnight is still the previous day in Shanghai, west of it the
// term's moment is still the previous local day.
TEST(ChineseSolarTerm, CellsShowTheTermOnItsChineseDateWhateverTheDevicesZone) {
    struct Case {
        const char* what;
        int secondsEast;
        orvo::platform::CivilDate termDay;
        const char16_t* name;
    };
    const Case cases[] = {
        {"Tokyo, solstice at 00:03 local the next day", 9 * 3600, {2025, 12, 21}, u"冬至"},
        {"New York, spring begins on the 3rd locally", -5 * 3600, {2026, 2, 4}, u"立春"},
        {"UTC", 0, {2026, 3, 20}, u"春分"},
    };
    // Takes the local midnight of the term's Chinese date as the cell. In Tokyo that instant is
    // still 23:00 on 20 December in China, and in New York the term itself falls at 15:02 on 3
    // February, so neither instant alone gives the right day.
    for (const auto& c : cases) {
        const auto calendar = deviceCalendar(c.secondsEast);
        const auto y = static_cast<int>(c.termDay.year);
        const Date onTheDay = localMidnight(y, c.termDay.month, c.termDay.day, c.secondsEast);
        const auto shown = ChineseSolarTerm::from(onTheDay, calendar);
        ASSERT_TRUE(shown) << c.what;
        EXPECT_EQ(shown->name, QString::fromUtf16(c.name)) << c.what;
        // Terms lie about fifteen days apart, so the days on both sides must have none. This
        // catches a term that is shown a day early or late, or on two cells.
        for (const int offset : {-1, 1}) {
            const Date neighbour = onTheDay.addingSeconds(offset * 86400.0);
            EXPECT_FALSE(ChineseSolarTerm::from(neighbour, calendar)) << c.what << offset;
        }
    }
}

TEST(ChineseCalendarCellPlugin, HolidaysThenTermsThenTheLunarDay) {
    const auto calendar = utcCalendar();
    const auto secondary = GridColor::secondaryLabel();
    const auto red = GridColor::of(orvo::core::CalendarColor::systemRed);
    const auto brown = GridColor::of(orvo::core::CalendarColor::systemBrown).withAlpha(0.85);
    struct Case {
        const char* what;
        Date date;
        QStringList holidays;
        QString text;
        GridColor color;
        bool semibold;
    };
    // The expected text is a short name rather than the event's title: 劳动节假期 gives 劳动节. With new
    // year's day on 17 February, the 20th is the fourth lunar day, 初四.
    const Case cases[] = {
        {"spring festival",
         utcDay(2026, 2, 17),
         {QStringLiteral("春节")},
         QStringLiteral("春节"),
         red,
         true},
        {"labour day by its key",
         utcDay(2026, 5, 1),
         {QStringLiteral("劳动节假期")},
         QStringLiteral("劳动节"),
         red,
         false},
        {"a make-up working day is skipped",
         utcDay(2026, 2, 20),
         {QStringLiteral("春节调休 (班)")},
         QStringLiteral("初四"),
         secondary,
         false},
        {"a holiday beats the term",
         utcDay(2026, 4, 5),
         {QStringLiteral("清明节")},
         QStringLiteral("清明"),
         red,
         false},
        {"the term without a holiday",
         utcDay(2026, 3, 20),
         {},
         QStringLiteral("春分"),
         brown,
         false},
        {"an unrelated title",
         utcDay(2026, 2, 20),
         {QStringLiteral("Company day")},
         QStringLiteral("初四"),
         secondary,
         false},
    };
    for (const auto& c : cases) {
        const auto plugin =
            ChineseCalendarCellPlugin(c.date, c.holidays, calendar).eraseToAnyPlugin();
        EXPECT_EQ(plugin.text(), c.text) << c.what;
        // The colour tells which source won where the text can't: on 5 April holiday and term both
        // read 清明, and only red against brown shows that the holiday was used.
        EXPECT_EQ(plugin.textColor(), c.color) << c.what;
        ASSERT_TRUE(plugin.font()) << c.what;
        EXPECT_EQ(plugin.font()->semibold, c.semibold) << c.what;
        // Size, spacing and the replace flag don't depend on the source of the text, so they are
        // the same for every case.
        EXPECT_EQ(plugin.font()->pointSize, 9.0);
        EXPECT_TRUE(plugin.replaceHoliday());
        EXPECT_EQ(plugin.spacing(), 1.0);
    }
}

} // namespace
