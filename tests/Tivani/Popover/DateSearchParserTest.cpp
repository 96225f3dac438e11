/*
 * Checks how a typed search is split into a day and the words left to search for. A detected date
 * is tried first and month names are the fallback, so a stub detector is used to test each way
 * alone before the real detector joins in. Expected days are built with the same calendar as the
 * fixed current time, Saturday 28 March 2026, which also supplies the day number where the text
 * names only a month.
 */
#include "Tivani/Popover/DateSearchParser.h"

#include "platform/datadetector/DateDetector.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

using orvo::app::DateSearchMatch;
using orvo::app::DateSearchParser;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::TextRange;
using orvo::platform::datadetector::DateDetecting;
using orvo::platform::datadetector::DateDetector;
using orvo::platform::datadetector::DateMatch;
using orvo::test::FixedDateProvider;
using orvo::test::gregorian;
using orvo::test::wallTime;

namespace orvo::app {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// DateSearchMatch; failures then show the day and the remaining text.
void PrintTo(const DateSearchMatch& match, std::ostream* out) {
    *out << match.date.debugDescription().toStdString() << " \"" << match.result.toStdString()
         << '"';
}
} // namespace orvo::app

namespace {

// Saturday 28 March 2026, the day before Prague moves its clocks forward.
const Calendar english = gregorian("Europe/Prague", "en_US");
// Differs from the English calendar only in its language. With the same zone, expected days built
// from the English one hold for Czech cases too.
const Calendar czech = gregorian("Europe/Prague", "cs_CZ");
const Date now = wallTime(english, 2026, 3, 28, 14, 20);

// Gives no time of day, because a match stands for the start of its day.
Date day(int year, int month, int dayOfMonth) {
    return wallTime(english, year, month, dayOfMonth);
}

// A detector that finds what the test gives it, whatever the text.
class StubDetector final : public DateDetecting {
public:
    // Left empty, the stub finds nothing and the parser has to turn to the month names.
    std::vector<DateMatch> found;
    std::vector<DateMatch> matches(const QString&, Date, const Calendar&) const override {
        return found;
    }
};

// The text is read as UTF-8 because some of the expected remainders are Czech.
std::optional<DateSearchMatch> match(Date date, const char* result) {
    return DateSearchMatch{date, QString::fromUtf8(result)};
}

// The second half of an expected match is the text without the date. In "meeting march 2030
// review" the cut runs from "march" to "2030", and the spaces on both sides stay, hence two in the
// middle. Names count only as whole words, so "marching" and "march1" give nothing.
TEST(DateSearchParser, MonthNamesWhenTheDetectorFindsNothing) {
    struct Case {
        const char* text;
        const Calendar& calendar;
        std::optional<DateSearchMatch> expected;
    } cases[] = {
        {"nothing to see", english, std::nullopt},
        {"march", english, match(day(2026, 3, 28), "")},
        {"  march\t", english, match(day(2026, 3, 28), "")},
        // Everything from the name to the year goes; only the ends are trimmed.
        {"meeting march 2030 review", english, match(day(2030, 3, 28), "meeting  review")},
        {"march, in 2031!", english, match(day(2031, 3, 28), "!")},
        {"marching", english, std::nullopt},
        {"march1", english, std::nullopt},
        {"marching march", english, match(day(2026, 3, 28), "marching")},
        {"MARCH", english, match(day(2026, 3, 28), "")},
        // The earlier month of the year wins, wherever its name stands.
        {"april or march", english, match(day(2026, 3, 28), "april or")},
        // Only four digits make a year.
        {"march 25", english, match(day(2026, 3, 28), "25")},
        {"march 20301", english, match(day(2030, 3, 28), "1")},
        // Short names count after every full name has been tried.
        {"Dec 2027 party", english, match(day(2027, 12, 28), "party")},
        {"june and Jul", english, match(day(2026, 6, 28), "and Jul")},
        // Czech names as a date writes them, with or without their accents.
        {"porada března", czech, match(day(2026, 3, 28), "porada")},
        {"porada BREZNA 2027", czech, match(day(2027, 3, 28), "porada")},
        {"porada bre", czech, match(day(2026, 3, 28), "porada")},
        {"porada břez", czech, std::nullopt},
    };
    const StubDetector nothing;
    for (const Case& c : cases) {
        // The language comes from the provider's calendar, so each case needs its own provider.
        const FixedDateProvider provider(c.calendar, now);
        EXPECT_EQ(DateSearchParser::parse(QString::fromUtf8(c.text), provider, nothing), c.expected)
            << c.text;
    }
}

// Today is the 31st and April has 30 days, so the date runs over by one day to 1 May instead of
// stopping at 30 April.
TEST(DateSearchParser, TodaysDayNumberCarriesIntoTheNextMonthWhereTheMonthIsShort) {
    const FixedDateProvider provider(english, wallTime(english, 2026, 3, 31, 9));
    EXPECT_EQ(DateSearchParser::parse(QStringLiteral("april"), provider, StubDetector()),
              match(day(2026, 5, 1), ""));
}

TEST(DateSearchParser, TheDetectorsFirstDateComesFirstAsTheStartOfItsDay) {
    const QString text = QStringLiteral("lunch march tomorrow at 3pm");
    StubDetector detector;
    DateMatch duration;
    // This detection covers "lunch" but has no date, so the parser has to pass over it and take
    // the next one.
    duration.range = {0, 5};
    DateMatch tomorrow;
    // A range is a start and a length: 12 + 15 = 27 is exactly the length of the text. The
    // detected 15:00 becomes the start of 29 March, and "march" stays in the remainder because
    // month names are not tried.
    tomorrow.range = {12, 15};
    tomorrow.date = wallTime(english, 2026, 3, 29, 15);
    detector.found = {duration, tomorrow};
    const FixedDateProvider provider(english, now);
    EXPECT_EQ(DateSearchParser::parse(text, provider, detector),
              match(day(2026, 3, 29), "lunch march"));

    // A detection that does not lie in the text gives way to the month names.
    detector.found[1].range = {12, 40};
    // With length 40 the range would end at 52, beyond the 27 characters. Cutting there is
    // impossible, so "march" is used, with today's day number 28.
    EXPECT_EQ(DateSearchParser::parse(text, provider, detector),
              match(day(2026, 3, 28), "lunch  tomorrow at 3pm"));
}

// "December 16 review" must give the 16th, the day in the text, while "review in may" gives the
// 28th, today's number. The calendar is English throughout, so the Czech phrase is understood
// through the detector's languages.
TEST(DateSearchParser, TypedSearchesWithTheDateDetector) {
    const DateDetector detector({QStringLiteral("en"), QStringLiteral("cs")});
    struct Case {
        const char* text;
        std::optional<DateSearchMatch> expected;
    } cases[] = {
        {"dentist tomorrow", match(day(2026, 3, 29), "dentist")},
        {"schůzka zítra v 10", match(day(2026, 3, 29), "schůzka")},
        {"December 16 review", match(day(2026, 12, 16), "review")},
        {"review in may", match(day(2026, 5, 28), "review in")},
        {"review", std::nullopt},
    };
    const FixedDateProvider provider(english, now);
    for (const Case& c : cases)
        EXPECT_EQ(DateSearchParser::parse(QString::fromUtf8(c.text), provider, detector),
                  c.expected)
            << c.text;
}

} // namespace
