/*
 * Checks the lists of month, weekday and era names and the day-period markers given for a calendar
 * or locale. Positions in these lists carry meaning: they stay fixed whatever the first weekday
 * is, and leap or extra months have their own places. Expected lists are written as one string
 * with bars between the names, and one test compares the list entries with what DateFormatter
 * prints for a date.
 */
#include "platform/foundation/DateFormatSymbols.h"

#include "platform/foundation/DateFormatter.h"

#include "tests/platform/foundation/DateFormatterTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::platform;
using orvo::test::calendarOf;
using orvo::test::gregorian;
using orvo::test::utc;

namespace {

using Id = Calendar::Identifier;
using W = SymbolWidth;
using X = SymbolContext;

// Empty parts are kept, so a stray bar in an expected string would show up as an extra name.
QStringList words(const char* utf8) {
    return QString::fromUtf8(utf8).split(u'|');
}

TEST(DateFormatSymbols, MonthNamesInEachWidthAndContext) {
    struct Case {
        const char* locale;
        // For English months short_ gives the same names as abbreviated; weekdays, further down,
        // have a two-letter form of their own.
        SymbolWidth width;
        SymbolContext context;
        const char* expected;
    } cases[] = {
        {"en_US", W::wide, X::format,
         "January|February|March|April|May|June|July|August|September|October|November|December"},
        {"en_US", W::abbreviated, X::format, "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec"},
        {"en_US", W::short_, X::standalone, "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec"},
        {"en_US", W::narrow, X::standalone, "J|F|M|A|M|J|J|A|S|O|N|D"},
        {"pt_BR", W::wide, X::format,
         "janeiro|fevereiro|março|abril|maio|junho|julho|agosto|setembro|outubro|novembro|"
         "dezembro"},
        {"pt_BR", W::abbreviated, X::format,
         "jan.|fev.|mar.|abr.|mai.|jun.|jul.|ago.|set.|out.|nov.|dez."},
        // Czech names a month in a date in the genitive and on its own in the nominative.
        {"cs_CZ", W::wide, X::format,
         "ledna|února|března|dubna|května|června|července|srpna|září|října|listopadu|prosince"},
        {"cs_CZ", W::wide, X::standalone,
         "leden|únor|březen|duben|květen|červen|červenec|srpen|září|říjen|listopad|prosinec"},
        {"cs_CZ", W::abbreviated, X::standalone, "led|úno|bře|dub|kvě|čvn|čvc|srp|zář|říj|lis|pro"},
        {"", W::wide, X::format,
         "January|February|March|April|May|June|July|August|September|October|November|December"},
    };
    for (const auto& c : cases) {
        // The whole list is compared, so its length and order are checked along with the names.
        EXPECT_EQ(DateFormatSymbols::monthSymbols(gregorian("UTC", c.locale), c.width, c.context),
                  words(c.expected))
            << c.locale << ' ' << static_cast<int>(c.width) << ' ' << static_cast<int>(c.context);
    }
}

TEST(DateFormatSymbols, WeekdayNamesStartOnSundayWhateverTheFirstWeekday) {
    struct Case {
        const char* locale;
        SymbolWidth width;
        SymbolContext context;
        const char* expected;
    } cases[] = {
        {"en_US", W::wide, X::format, "Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday"},
        {"en_US", W::abbreviated, X::format, "Sun|Mon|Tue|Wed|Thu|Fri|Sat"},
        {"en_US", W::short_, X::format, "Su|Mo|Tu|We|Th|Fr|Sa"},
        {"en_US", W::narrow, X::standalone, "S|M|T|W|T|F|S"},
        {"pt_BR", W::wide, X::format,
         "domingo|segunda-feira|terça-feira|quarta-feira|quinta-feira|sexta-feira|sábado"},
        {"pt_BR", W::abbreviated, X::format, "dom.|seg.|ter.|qua.|qui.|sex.|sáb."},
        {"cs_CZ", W::wide, X::format, "neděle|pondělí|úterý|středa|čtvrtek|pátek|sobota"},
        {"cs_CZ", W::short_, X::format, "ne|po|út|st|čt|pá|so"},
    };
    for (const auto& c : cases) {
        // Monday is made the first weekday to prove that it has no effect here: the name of
        // weekday n stays at index n − 1, unlike in weekdaysInDisplayOrder, which rotates.
        const auto calendar = gregorian("UTC", c.locale).withFirstWeekday(2);
        EXPECT_EQ(DateFormatSymbols::weekdaySymbols(calendar, c.width, c.context),
                  words(c.expected))
            << c.locale << ' ' << static_cast<int>(c.width);
    }
}

// The earlier era comes first, so index 0 is BC and index 1 is AD. As with months, English short_
// matches abbreviated.
TEST(DateFormatSymbols, EraNames) {
    struct Case {
        const char* locale;
        SymbolWidth width;
        const char* expected;
    } cases[] = {
        {"en_US", W::wide, "Before Christ|Anno Domini"},
        {"en_US", W::abbreviated, "BC|AD"},
        {"en_US", W::short_, "BC|AD"},
        {"en_US", W::narrow, "B|A"},
        {"pt_BR", W::wide, "antes de Cristo|depois de Cristo"},
        {"pt_BR", W::abbreviated, "a.C.|d.C."},
        {"cs_CZ", W::abbreviated, "př. n. l.|n. l."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateFormatSymbols::eraSymbols(gregorian("UTC", c.locale), c.width),
                  words(c.expected))
            << c.locale << ' ' << static_cast<int>(c.width);
    }
}

TEST(DateFormatSymbols, DayPeriods) {
    struct Case {
        const char* locale;
        const char* am;
        const char* pm;
    } cases[] = {
        {"en_US", "AM", "PM"},
        {"pt_BR", "AM", "PM"},
        {"cs_CZ", "dop.", "odp."},
        {"", "AM", "PM"},
    };
    for (const auto& c : cases) {
        // Day periods depend on the language alone, so they are asked for with a locale and need
        // no calendar.
        const Locale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(DateFormatSymbols::amSymbol(locale), QString::fromUtf8(c.am)) << c.locale;
        EXPECT_EQ(DateFormatSymbols::pmSymbol(locale), QString::fromUtf8(c.pm)) << c.locale;
    }
}

// The list holds twelve ordinary names and then twelve leap forms in the same order, so the leap
// form of month m is at index 11 + m.
TEST(DateFormatSymbols, ChineseMonthsAreFollowedByTheirLeapForms) {
    const auto chinese = calendarOf(Id::chinese, "UTC", "zh");
    EXPECT_EQ(DateFormatSymbols::monthSymbols(chinese, W::wide, X::format),
              words("正月|二月|三月|四月|五月|六月|七月|八月|九月|十月|十一月|腊月|"
                    "闰正月|闰二月|闰三月|闰四月|闰五月|闰六月|闰七月|闰八月|闰九月|闰十月|"
                    "闰十一月|闰腊月"));
    const auto english = calendarOf(Id::chinese, "UTC", "en");
    const auto englishMonths = DateFormatSymbols::monthSymbols(english, W::wide, X::format);
    // front() and back() need a list that is not empty, so a wrong size must end the test first.
    // The language changes the names but not the layout of 24.
    ASSERT_EQ(englishMonths.size(), 24);
    EXPECT_EQ(englishMonths.front(), QStringLiteral("First Month"));
    EXPECT_EQ(englishMonths.back(), QStringLiteral("Twelfth Monthbis"));
}

TEST(DateFormatSymbols, ChineseLeapMonthNamesAreTheOnesDatesAreFormattedWith) {
    // The leap second month of year 4720 ran from 2023-03-22 to 2023-04-19.
    const Date inLeapSecondMonth = utc(2023, 4, 1);
    struct Case {
        SymbolWidth width;
        SymbolContext context;
        // In date patterns M asks for the form used inside a date and L for the standalone one;
        // three letters mean abbreviated, four wide and five narrow. Each row pairs a pattern with
        // the width and context that should give the same name.
        const char* pattern;
    } cases[] = {
        {W::wide, X::format, "MMMM"},           {W::abbreviated, X::format, "MMM"},
        {W::narrow, X::format, "MMMMM"},        {W::wide, X::standalone, "LLLL"},
        {W::abbreviated, X::standalone, "LLL"}, {W::narrow, X::standalone, "LLLLL"},
    };
    for (const char* locale : {"zh", "en", "pt_BR", "cs_CZ"}) {
        const auto chinese = calendarOf(Id::chinese, "UTC", locale);
        for (const auto& c : cases) {
            const auto months = DateFormatSymbols::monthSymbols(chinese, c.width, c.context);
            // The size is asserted for each form because index 13 is read below.
            ASSERT_EQ(months.size(), 24) << locale << ' ' << c.pattern;
            const DateFormatter formatter(QString::fromLatin1(c.pattern), chinese);
            // Month 2 in its leap form: 11 + 2 = 13. The formatter uses the same calendar, so the
            // two names must match in each of the four languages and six forms.
            EXPECT_EQ(months[11 + 2], formatter.string(inLeapSecondMonth))
                << locale << ' ' << c.pattern;
        }
    }
}

TEST(DateFormatSymbols, HebrewMonthsIncludeBothAdars) {
    const auto months =
        DateFormatSymbols::monthSymbols(calendarOf(Id::hebrew, "UTC", "en"), W::wide, X::format);
    ASSERT_EQ(months.size(), 14);
    EXPECT_EQ(months[0], QStringLiteral("Tishri"));
    EXPECT_EQ(months[5], QStringLiteral("Adar I"));
    EXPECT_EQ(months[13], QStringLiteral("Adar II"));
}

} // namespace
