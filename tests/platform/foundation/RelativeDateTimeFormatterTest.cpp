/*
 * Checks the wording of relative times such as "in 3 days" or "yesterday" through the overloads of
 * localizedString: an amount with its unit, two dates with a calendar, and a set of date
 * components. A test builds a formatter for a locale, sets its styles, and compares the returned
 * text exactly. Tables of cases drive the first three tests. The rest cover components, amounts
 * and dates that cannot be worded, and the empty locale.
 */
#include "platform/foundation/RelativeDateTimeFormatter.h"

#include "tests/platform/foundation/DateFormatterTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orvo::platform;
using orvo::test::gregorian;
using orvo::test::utc;
using orvo::test::wallTime;

namespace {

using Units = RelativeDateTimeFormatter::UnitsStyle;
using Style = RelativeDateTimeFormatter::DateTimeStyle;
using C = CalendarComponent;

// Expected strings are UTF-8 bytes. Decoded as Latin-1, the two bytes of "ã" would become two
// characters and the Portuguese and Czech cases would fail.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The sign of the amount picks past or future, and negative zero counts as future: -0.0 gives "in
// 0 days". Named style falls back to the numeric wording when the locale has no word for the
// amount, so in pt_BR -2 days is "anteontem" but -3 is "há 3 dias". The Czech rows pin the noun
// form that follows the number and preposition: "za 2 hodiny", but "před 5 minutami".
TEST(RelativeDateTimeFormatter, AmountsOfOneUnit) {
    struct Case {
        const char* locale;
        Units units;
        Style style;
        double amount;
        CalendarComponent unit;
        const char* expected;
    } cases[] = {
        {"en_US", Units::full, Style::numeric, -1, C::day, "1 day ago"},
        {"en_US", Units::full, Style::numeric, 1, C::day, "in 1 day"},
        {"en_US", Units::full, Style::numeric, -0.0, C::day, "in 0 days"},
        {"en_US", Units::full, Style::named, -1, C::day, "yesterday"},
        {"en_US", Units::full, Style::named, 1, C::day, "tomorrow"},
        {"en_US", Units::full, Style::named, 0, C::day, "today"},
        {"en_US", Units::full, Style::named, 0, C::second, "now"},
        {"en_US", Units::full, Style::named, 3, C::day, "in 3 days"}, // no word for it
        {"en_US", Units::full, Style::named, -1, C::weekOfYear, "last week"},
        {"en_US", Units::full, Style::named, 1, C::month, "next month"},
        {"en_US", Units::full, Style::numeric, 2, C::hour, "in 2 hours"},
        {"en_US", Units::short_, Style::numeric, 2, C::weekOfMonth, "in 2 wk."},
        {"en_US", Units::abbreviated, Style::numeric, 2, C::weekOfMonth, "in 2w"},
        {"en_US", Units::spellOut, Style::numeric, 2, C::weekOfMonth, "in two weeks"},
        {"pt_BR", Units::full, Style::named, -1, C::day, "ontem"},
        {"pt_BR", Units::full, Style::named, 1, C::day, "amanhã"},
        {"pt_BR", Units::full, Style::named, 2, C::day, "depois de amanhã"},
        {"pt_BR", Units::full, Style::named, -2, C::day, "anteontem"},
        {"pt_BR", Units::full, Style::named, -3, C::day, "há 3 dias"},
        {"pt_BR", Units::full, Style::numeric, -1, C::day, "há 1 dia"},
        {"pt_BR", Units::full, Style::numeric, 5, C::minute, "em 5 minutos"},
        {"pt_BR", Units::short_, Style::numeric, -5, C::minute, "há 5 min."},
        {"cs_CZ", Units::full, Style::named, -1, C::day, "včera"},
        {"cs_CZ", Units::full, Style::named, 1, C::day, "zítra"},
        {"cs_CZ", Units::full, Style::numeric, 2, C::hour, "za 2 hodiny"},
        {"cs_CZ", Units::full, Style::numeric, -5, C::minute, "před 5 minutami"},
        {"cs_CZ", Units::full, Style::numeric, -1, C::year, "před 1 rokem"},
    };
    for (const auto& c : cases) {
        RelativeDateTimeFormatter formatter(Locale(QString::fromLatin1(c.locale)));
        formatter.setUnitsStyle(c.units);
        formatter.setDateTimeStyle(c.style);
        // The rows have no label of their own, so the expected text also identifies the failing
        // case.
        EXPECT_EQ(formatter.localizedString(c.amount, c.unit), text(c.expected)) << c.expected;
    }
}

// The capital goes to whatever comes first, be it a named word ("Ontem") or the preposition of the
// numeric wording ("Em 3 dias").
TEST(RelativeDateTimeFormatter, BeginningOfSentenceCapitalises) {
    struct Case {
        const char* locale;
        Style style;
        double days;
        const char* expected;
    } cases[] = {
        {"en_US", Style::named, -1, "Yesterday"},  {"pt_BR", Style::named, -1, "Ontem"},
        {"pt_BR", Style::numeric, 3, "Em 3 dias"}, {"cs_CZ", Style::named, -1, "Včera"},
        {"cs_CZ", Style::numeric, 3, "Za 3 dny"},
    };
    for (const auto& c : cases) {
        RelativeDateTimeFormatter formatter(Locale(QString::fromLatin1(c.locale)));
        formatter.setDateTimeStyle(c.style);
        formatter.setFormattingContext(FormattingContext::beginningOfSentence);
        EXPECT_EQ(formatter.localizedString(c.days, C::day), text(c.expected));
        // The same formatter is switched over, so a changed context has to take effect on the next
        // call. Lowercasing the whole expected text works because no row has a capital after its
        // first letter; a row with one would need a second expected text.
        formatter.setFormattingContext(FormattingContext::middleOfSentence);
        EXPECT_EQ(formatter.localizedString(c.days, C::day), text(c.expected).toLower());
    }
}

// The largest unit that fits at least once is used and the remainder is dropped, not rounded: 5 *
// 60 + 30 seconds is "in 5 minutes", and 29 hours back is "1 day ago". Less than a second counts
// as 0 seconds, which the named style words as "now".
TEST(RelativeDateTimeFormatter, DistanceBetweenDatesUsesTheLargestWholeUnit) {
    const auto prague = gregorian("Europe/Prague", "cs_CZ");
    // A fixed reference keeps the calendar rows stable. 45 days after 16 December 2026 is 30
    // January 2027, one whole month on, and 400 days before it is 11 November 2025, one whole year
    // back.
    const Date now = wallTime(prague, 2026, 12, 16, 14, 5, 7);
    struct Case {
        const char* what;
        Date date;
        Date relativeTo;
        const char* numeric;
        const char* named;
    } cases[] = {
        {"under a second", now.addingSeconds(0.4), now, "in 0 seconds", "now"},
        {"seconds", now.addingSeconds(59), now, "in 59 seconds", "in 59 seconds"},
        {"minutes", now.addingSeconds(5 * 60 + 30), now, "in 5 minutes", "in 5 minutes"},
        {"hours", now.addingSeconds(-3 * 3600 - 59), now, "3 hours ago", "3 hours ago"},
        {"a day and some hours", now.addingSeconds(-29 * 3600), now, "1 day ago", "yesterday"},
        {"a week", now.addingSeconds(8 * 86400), now, "in 1 week", "next week"},
        {"a month", now.addingSeconds(45 * 86400), now, "in 1 month", "next month"},
        {"a year", now.addingSeconds(-400 * 86400), now, "1 year ago", "last year"},
        // 23 hours by the clock, one day by the calendar.
        {"across the spring change", wallTime(prague, 2026, 3, 29, 12),
         wallTime(prague, 2026, 3, 28, 12), "in 1 day", "tomorrow"},
    };
    // The formatters are English while the calendar is made with cs_CZ, so the English results
    // show that the language comes from the formatter and not from the calendar.
    RelativeDateTimeFormatter numeric(Locale(QStringLiteral("en_US")));
    RelativeDateTimeFormatter named(Locale(QStringLiteral("en_US")));
    named.setDateTimeStyle(Style::named);
    for (const auto& c : cases) {
        EXPECT_EQ(numeric.localizedString(c.date, c.relativeTo, prague), text(c.numeric)) << c.what;
        EXPECT_EQ(named.localizedString(c.date, c.relativeTo, prague), text(c.named)) << c.what;
    }
}

// Smaller components are dropped once a larger nonzero one is found: one day and five hours is
// plain "amanhã".
TEST(RelativeDateTimeFormatter, ComponentsUseTheirLargestNonzeroUnit) {
    RelativeDateTimeFormatter formatter(Locale(QStringLiteral("pt_BR")));
    formatter.setDateTimeStyle(Style::named);
    EXPECT_EQ(formatter.localizedString(DateComponents{.day = 1, .hour = 5}), text("amanhã"));
    // Components of opposite sign are not netted out. Two hours back plus ten minutes is only 110
    // minutes ago, yet the hour field alone decides and gives "há 2 horas".
    EXPECT_EQ(formatter.localizedString(DateComponents{.hour = -2, .minute = 10}),
              text("há 2 horas"));
    // A day explicitly set to zero does not produce a word for today. The two weeks are used, in
    // numeric wording because the named style finds no word for them.
    EXPECT_EQ(formatter.localizedString(DateComponents{.day = 0, .weekOfYear = 2}),
              text("em 2 semanas"));
    // Without any component set, the result is the named wording for zero seconds rather than an
    // empty text.
    EXPECT_EQ(formatter.localizedString(DateComponents{}), text("agora"));
}

// Input that cannot be worded gives an empty text instead of an exception: amounts that are not
// finite, the units era and nanosecond, and dates without finite seconds. The last three calls in
// the loop discard their result because they only have to return; 1e300, for example, is finite
// but far beyond the range of any built-in integer.
TEST(RelativeDateTimeFormatter, NeverFailsOnOddInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const auto calendar = gregorian("UTC", "en_US");
    // The empty, unknown and malformed locale names must behave like en_US here, so a bad name may
    // not change which input is refused.
    for (const char* locale : {"", "en_US", "xx_YY", "!!"}) {
        for (const auto units : {Units::full, Units::short_, Units::abbreviated, Units::spellOut}) {
            RelativeDateTimeFormatter formatter(Locale(QString::fromLatin1(locale)));
            formatter.setUnitsStyle(units);
            // Qt treats a null and an empty QString as equal, so either one satisfies these
            // checks.
            EXPECT_EQ(formatter.localizedString(nan, C::day), QString());
            EXPECT_EQ(formatter.localizedString(infinity, C::day), QString());
            EXPECT_EQ(formatter.localizedString(1, C::era), QString());
            EXPECT_EQ(formatter.localizedString(1, C::nanosecond), QString());
            // The unusable date is tried here as the date itself and in the next check as the
            // reference, because either side can spoil the difference.
            EXPECT_EQ(formatter.localizedString(Date::fromSecondsSince1970(nan), utc(2026, 1, 1),
                                                calendar),
                      QString());
            EXPECT_EQ(formatter.localizedString(utc(2026, 1, 1),
                                                Date::fromSecondsSince1970(-infinity), calendar),
                      QString());
            (void)formatter.localizedString(1e300, C::year);
            (void)formatter.localizedString(Date::distantFuture(), Date::distantPast(), calendar);
            (void)formatter.localizedString(Date::fromSecondsSince1970(1e15), utc(2026, 1, 1),
                                            calendar);
        }
    }
}

TEST(RelativeDateTimeFormatter, EmptyLocaleSpeaksEnglish) {
    // The braces matter: with parentheses, C++ would read this line as the declaration of a
    // function named formatter.
    RelativeDateTimeFormatter formatter{Locale()};
    formatter.setDateTimeStyle(Style::named);
    EXPECT_EQ(formatter.localizedString(1, C::day), QStringLiteral("tomorrow"));
}

} // namespace
