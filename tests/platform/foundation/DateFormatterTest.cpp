/*
 * Checks DateFormatter through its public calls: fixed patterns, locale templates and styles,
 * capitalisation contexts, parsing, and what copies and setters carry over. Most tests are tables
 * whose rows give a locale or zone, a pattern or style and the exact text expected; a loop builds
 * a fresh formatter per row, so no row can lean on the state of another. Instants are written in
 * UTC, and the calendar handed to the formatter supplies zone and locale. Many expected texts come
 * from ICU locale data, invisible spaces included, so new ICU data can fail a row while the
 * formatter itself is unchanged.
 */
#include "platform/foundation/DateFormatter.h"

#include "tests/platform/foundation/DateFormatterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orvo::platform;
using orvo::test::calendarOf;
using orvo::test::gregorian;
using orvo::test::utc;

namespace {

using Id = Calendar::Identifier;

// A Wednesday.
const Date kDecember16 = utc(2026, 12, 16, 14, 5, 7);

// The tables hold UTF-8 literals with accents, Chinese characters and narrow spaces; decoding them
// as Latin-1 would split each such character into several wrong ones.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Each pair of rows sits on the two sides of an offset change. In São Paulo 02:59 UTC is 23:59 at
// -03:00, and one minute later 03:00 UTC is 01:00 at -02:00, because midnight did not exist that
// day. In Prague 00:30 and 01:30 UTC both read 02:30 in autumn, and only the printed offset tells
// them apart.
TEST(DateFormatter, FixedPatternFollowsTheZoneAcrossDaylightSavingChanges) {
    struct Case {
        const char* what;
        const char* zone;
        Date instant;
        const char* expected;
    } cases[] = {
        {"UTC", "UTC", kDecember16, "2026-12-16 14:05 +00:00"},
        {"Tokyo", "Asia/Tokyo", kDecember16, "2026-12-16 23:05 +09:00"},
        {"São Paulo, the minute before midnight was skipped", "America/Sao_Paulo",
         utc(2018, 11, 4, 2, 59), "2018-11-03 23:59 -03:00"},
        {"São Paulo, the day starts at one", "America/Sao_Paulo", utc(2018, 11, 4, 3),
         "2018-11-04 01:00 -02:00"},
        {"Prague, before the spring gap", "Europe/Prague", utc(2026, 3, 29, 0, 59),
         "2026-03-29 01:59 +01:00"},
        {"Prague, after the spring gap", "Europe/Prague", utc(2026, 3, 29, 1),
         "2026-03-29 03:00 +02:00"},
        {"Prague, first 02:30 in autumn", "Europe/Prague", utc(2026, 10, 25, 0, 30),
         "2026-10-25 02:30 +02:00"},
        {"Prague, second 02:30 in autumn", "Europe/Prague", utc(2026, 10, 25, 1, 30),
         "2026-10-25 02:30 +01:00"},
    };
    for (const auto& c : cases) {
        // Lower-case xxx prints a zero offset as +00:00, where upper-case XXX would print Z, so
        // the UTC row depends on the case of these letters.
        const DateFormatter formatter(QStringLiteral("yyyy-MM-dd HH:mm xxx"),
                                      gregorian(c.zone, "en_US_POSIX"));
        EXPECT_EQ(formatter.string(c.instant), text(c.expected)) << c.what;
    }
}

// The name must follow the offset in force at the instant, not the zone alone. Prague at 00:59 UTC
// on 29 March still gets the winter abbreviation, while 01:00 UTC, the first summer instant, gets
// the summer name. The long form is asked for with zzzz and the short one with z.
TEST(DateFormatter, ZoneNamesAreTheLocaleNamesOfTheSeason) {
    struct Case {
        const char* zone;
        const char* locale;
        const char* pattern;
        Date instant;
        const char* expected;
    } cases[] = {
        {"America/Sao_Paulo", "pt_BR", "zzzz", utc(2018, 11, 4, 2, 59),
         "Horário Padrão de Brasília"},
        {"America/Sao_Paulo", "pt_BR", "zzzz", utc(2018, 11, 4, 3), "Horário de Verão de Brasília"},
        {"Europe/Prague", "cs_CZ", "zzzz", utc(2026, 3, 29, 1), "středoevropský letní čas"},
        {"Europe/Prague", "cs_CZ", "z", utc(2026, 3, 29, 0, 59), "SEČ"},
        {"Europe/Prague", "en_US", "zzzz", utc(2026, 10, 25, 1, 30),
         "Central European Standard Time"},
    };
    for (const auto& c : cases) {
        const DateFormatter formatter(QString::fromLatin1(c.pattern), gregorian(c.zone, c.locale));
        EXPECT_EQ(formatter.string(c.instant), text(c.expected)) << c.zone << ' ' << c.locale;
    }
}

// Fractions below a millisecond are dropped towards the past, on both sides of 1970, so a text
// never names a later millisecond than the instant has reached.
TEST(DateFormatter, MillisecondsAreCutNotRounded) {
    const DateFormatter formatter(QStringLiteral("yyyy-MM-dd HH:mm:ss.SSS"), gregorian("UTC"));
    // This is 999.6 ms; rounding would give 1000 and show the next second, 00:00:01.000.
    EXPECT_EQ(formatter.string(Date::fromSecondsSince1970(0.9996)),
              QStringLiteral("1970-01-01 00:00:00.999"));
    // This is -0.4 ms, which must go down to -1 ms. Cutting towards zero would give 0 and show
    // 1970-01-01 00:00:00.000, the wrong day and year.
    EXPECT_EQ(formatter.string(Date::fromSecondsSince1970(-0.0004)),
              QStringLiteral("1969-12-31 23:59:59.999"));
}

// A template names the wanted fields; their order, separators and literals come from the locale.
// "EEEE d MMM" becomes "EEEE, MMM d" in en_US, and cs_CZ even swaps the short month name for a
// number. The letter j asks for the locale's own hour style, which gives h with a day period, HH
// or H in the three locales here.
TEST(DateFormatter, TemplatesBecomeTheLocaleBestPattern) {
    struct Case {
        const char* locale;
        const char* dateTemplate;
        const char* pattern;
        const char* formatted;
    } cases[] = {
        {"pt_BR", "MMMMd", "d 'de' MMMM", "16 de dezembro"},
        {"en_US", "MMMMd", "MMMM d", "December 16"},
        {"cs_CZ", "MMMMd", "d. MMMM", "16. prosince"},
        {"pt_BR", "EEEE d MMM", "EEEE, d 'de' MMM", "quarta-feira, 16 de dez."},
        {"en_US", "EEEE d MMM", "EEEE, MMM d", "Wednesday, Dec 16"},
        {"cs_CZ", "EEEE d MMM", "EEEE d. M.", "středa 16. 12."},
        {"pt_BR", "yMMMd", "d 'de' MMM 'de' y", "16 de dez. de 2026"},
        {"en_US", "jm", "h:mm\u202Fa", "2:05\u202FPM"},
        {"pt_BR", "jm", "HH:mm", "14:05"},
        {"cs_CZ", "jm", "H:mm", "14:05"},
    };
    for (const auto& c : cases) {
        const auto calendar = gregorian("UTC", c.locale);
        const auto formatter =
            DateFormatter::fromTemplate(QString::fromLatin1(c.dateTemplate), calendar);
        // The getter returns the resolved pattern, not the template that was passed in.
        EXPECT_EQ(formatter.dateFormat(), text(c.pattern)) << c.locale << ' ' << c.dateTemplate;
        EXPECT_EQ(formatter.string(kDecember16), text(c.formatted))
            << c.locale << ' ' << c.dateTemplate;
        // The static lookup gets only a locale, with no calendar or zone, and must agree with the
        // pattern the formatter chose for itself.
        EXPECT_EQ(DateFormatter::bestPattern(QString::fromLatin1(c.dateTemplate),
                                             Locale(QString::fromLatin1(c.locale))),
                  text(c.pattern));
    }
}

// Date and time styles are set independently and joined by the locale when both are present, as in
// "12/16/26, 2:05 PM". A style of none leaves its half out, and none for both gives an empty text,
// not a default format.
TEST(DateFormatter, StylesFormatInTheLocaleWay) {
    struct Case {
        const char* locale;
        DateStyle dateStyle;
        DateStyle timeStyle;
        const char* expected;
    } cases[] = {
        {"en_US", DateStyle::short_, DateStyle::none, "12/16/26"},
        {"en_US", DateStyle::medium, DateStyle::none, "Dec 16, 2026"},
        {"en_US", DateStyle::long_, DateStyle::none, "December 16, 2026"},
        {"en_US", DateStyle::full, DateStyle::none, "Wednesday, December 16, 2026"},
        {"en_US", DateStyle::none, DateStyle::short_, "2:05\u202FPM"},
        {"en_US", DateStyle::none, DateStyle::medium, "2:05:07\u202FPM"},
        {"en_US", DateStyle::short_, DateStyle::short_, "12/16/26, 2:05\u202FPM"},
        {"pt_BR", DateStyle::short_, DateStyle::none, "16/12/2026"},
        {"pt_BR", DateStyle::medium, DateStyle::none, "16 de dez. de 2026"},
        {"pt_BR", DateStyle::long_, DateStyle::none, "16 de dezembro de 2026"},
        {"pt_BR", DateStyle::full, DateStyle::none, "quarta-feira, 16 de dezembro de 2026"},
        {"pt_BR", DateStyle::none, DateStyle::short_, "14:05"},
        {"cs_CZ", DateStyle::short_, DateStyle::none, "16.12.26"},
        {"cs_CZ", DateStyle::medium, DateStyle::none, "16. 12. 2026"},
        {"cs_CZ", DateStyle::long_, DateStyle::none, "16. prosince 2026"},
        {"cs_CZ", DateStyle::full, DateStyle::none, "středa 16. prosince 2026"},
        {"cs_CZ", DateStyle::none, DateStyle::medium, "14:05:07"},
        {"cs_CZ", DateStyle::none, DateStyle::none, ""},
    };
    for (const auto& c : cases) {
        // No pattern is passed, so the two setters below are all that decides the text.
        DateFormatter formatter(gregorian("UTC", c.locale));
        formatter.setDateStyle(c.dateStyle);
        formatter.setTimeStyle(c.timeStyle);
        EXPECT_EQ(formatter.string(kDecember16), text(c.expected))
            << c.locale << ' ' << rawValue(c.dateStyle) << ' ' << rawValue(c.timeStyle);
    }
}

// A formatter is driven either by styles or by an explicit pattern, and the last one set wins. The
// steps run on one object because the point is what each call does to the state left by the call
// before it.
TEST(DateFormatter, StylesAndPatternsReplaceEachOther) {
    DateFormatter formatter(QStringLiteral("yyyy"), gregorian("UTC", "en_US"));
    // The returned reference is the formatter itself, so calls can be chained without making a
    // copy.
    EXPECT_EQ(&formatter.withStyle(DateStyle::medium), &formatter);
    EXPECT_EQ(formatter.dateFormat(), QStringLiteral("MMM d, y"));
    EXPECT_EQ(formatter.string(kDecember16), QStringLiteral("Dec 16, 2026"));

    // Setting a pattern also resets the date style to none; otherwise the getter would report a
    // style that no longer describes the text.
    formatter.setDateFormat(QStringLiteral("yyyy"));
    EXPECT_EQ(formatter.dateStyle(), DateStyle::none);
    EXPECT_EQ(formatter.string(kDecember16), QStringLiteral("2026"));

    // The style is already none here, yet setting it again must still wipe the "yyyy" pattern. A
    // setter that returned early on an unchanged value would fail the next two checks.
    formatter.setDateStyle(DateStyle::none);
    // QString treats null and empty as equal in comparisons, so this check accepts either.
    EXPECT_EQ(formatter.dateFormat(), QString());
    EXPECT_EQ(formatter.string(kDecember16), QString());
}

// Pins the numbers behind the enumerators, so that reordering them fails here. Values just outside
// the range, 5 and -1, come back as nullopt and are not clamped to the nearest style.
TEST(DateFormatter, RawDateStylesAreTheStoredValues) {
    EXPECT_EQ(dateStyleFromRaw(0), DateStyle::none);
    EXPECT_EQ(dateStyleFromRaw(1), DateStyle::short_);
    EXPECT_EQ(dateStyleFromRaw(4), DateStyle::full);
    EXPECT_EQ(dateStyleFromRaw(5), std::nullopt);
    EXPECT_EQ(dateStyleFromRaw(-1), std::nullopt);
    EXPECT_EQ(rawValue(DateStyle::long_), 3);
}

// The context may raise the first letter of a leading name, but it does not lower one: "Wednesday"
// keeps its capital in the middle of an English sentence. Menu and standalone use depend on both
// language and field. In pt_BR a list item raises a weekday but not a month, and in cs_CZ a month
// is raised in a list but not when standalone.
TEST(DateFormatter, ContextCapitalisesWhereTheLanguageDoes) {
    using F = FormattingContext;
    struct Case {
        const char* locale;
        const char* pattern;
        FormattingContext context;
        const char* expected;
    } cases[] = {
        {"pt_BR", "MMMM 'de' y", F::unknown, "dezembro de 2026"},
        {"pt_BR", "MMMM 'de' y", F::beginningOfSentence, "Dezembro de 2026"},
        {"pt_BR", "MMMM 'de' y", F::middleOfSentence, "dezembro de 2026"},
        {"pt_BR", "MMMM 'de' y", F::listItem,
         "dezembro de 2026"}, // months stay lower case in menus
        {"pt_BR", "EEEE, d 'de' MMMM", F::listItem, "Quarta-feira, 16 de dezembro"},
        {"pt_BR", "EEEE, d 'de' MMMM", F::standalone, "Quarta-feira, 16 de dezembro"},
        {"pt_BR", "EEEE, d 'de' MMMM", F::middleOfSentence, "quarta-feira, 16 de dezembro"},
        {"pt_BR", "d 'de' MMMM", F::beginningOfSentence,
         "16 de dezembro"}, // only a leading name changes
        {"cs_CZ", "LLLL y", F::unknown, "prosinec 2026"},
        {"cs_CZ", "LLLL y", F::beginningOfSentence, "Prosinec 2026"},
        {"cs_CZ", "LLLL y", F::listItem, "Prosinec 2026"},
        {"cs_CZ", "LLLL y", F::standalone, "prosinec 2026"},
        {"cs_CZ", "EEEE d. MMMM", F::beginningOfSentence, "Středa 16. prosince"},
        {"cs_CZ", "EEEE d. MMMM", F::middleOfSentence, "středa 16. prosince"},
        {"en_US", "EEEE", F::middleOfSentence, "Wednesday"},
    };
    for (const auto& c : cases) {
        DateFormatter formatter(text(c.pattern), gregorian("UTC", c.locale));
        // This check also does the setup: the call inside it sets the context that the next line
        // relies on.
        EXPECT_EQ(&formatter.withContext(c.context), &formatter);
        EXPECT_EQ(formatter.string(kDecember16), text(c.expected)) << c.locale << ' ' << c.pattern;
    }
}

// Formats an instant and parses the text back to the same instant. That only works when the
// pattern holds every field the instant uses, so rows without seconds in the pattern use instants
// on a whole minute.
TEST(DateFormatter, ParsesWhatItFormats) {
    struct Case {
        const char* locale;
        const char* zone;
        const char* pattern;
        Date instant;
    } cases[] = {
        {"en_US_POSIX", "UTC", "yyyy-MM-dd'T'HH:mm:ss'Z'", kDecember16},
        {"cs_CZ", "Europe/Prague", "yyyy-MM-dd HH:mm xxx",
         utc(2026, 10, 25, 1, 30)}, // the second 02:30
        {"cs_CZ", "Europe/Prague", "d. MMMM y H:mm", utc(2026, 3, 29, 1)},
        {"pt_BR", "America/Sao_Paulo", "d 'de' MMMM 'de' y HH:mm", utc(2018, 11, 4, 3)},
        {"pt_BR", "America/Sao_Paulo", "EEEE, d 'de' MMMM 'de' y HH:mm:ss zzzz",
         utc(2019, 2, 17, 1, 30)},
        {"en_US", "UTC", "MMM d, y, h:mm\u202Fa", utc(2026, 12, 16, 14, 5)},
    };
    // Two rows fall in a repeated hour, where the wall time alone is ambiguous. Prague's second
    // 02:30 is settled by the offset. In São Paulo 01:30 UTC on 17 February 2019 is the first of
    // two 23:30s on the 16th, and the summer zone name in the text picks it.
    for (const auto& c : cases) {
        const DateFormatter formatter(text(c.pattern), gregorian(c.zone, c.locale));
        const QString formatted = formatter.string(c.instant);
        // The parser returns an optional, and an empty one is unequal to any date, so a refused
        // text fails the row too.
        EXPECT_EQ(formatter.date(formatted), c.instant) << formatted.toStdString();
    }
}

// Parsing works from styles as well as from an explicit pattern. The space before PM is the narrow
// no-break one that formatting produces, and the seconds missing from the text are read as zero.
TEST(DateFormatter, ParsesStyledText) {
    DateFormatter formatter(gregorian("UTC", "en_US"));
    formatter.setDateStyle(DateStyle::medium);
    formatter.setTimeStyle(DateStyle::short_);
    EXPECT_EQ(formatter.date(QStringLiteral("Dec 16, 2026, 2:05\u202FPM")),
              utc(2026, 12, 16, 14, 5));
}

// A match must cover the whole text, and the fields must name a real moment. A lenient parser
// would roll 2026-02-30 over to 2 March; here it is refused. So is 02:30 on 29 March 2026, since
// Prague clocks jump from 02:00 to 03:00 that day.
TEST(DateFormatter, ParseRefusesWhatDoesNotMatchWholly) {
    const DateFormatter formatter(QStringLiteral("yyyy-MM-dd HH:mm"),
                                  gregorian("Europe/Prague", "en_US_POSIX"));
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"trailing text", "2026-12-16 14:05x"},
        {"missing time", "2026-12-16"},
        {"other separators", "2026/12/16 14:05"},
        {"no such day", "2026-02-30 10:00"},
        {"no such hour", "2026-12-16 25:00"},
        {"a wall time the spring change skipped", "2026-03-29 02:30"},
        {"garbage", "tomorrow at noon"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatter.date(text(c.text)), std::nullopt) << c.what;

    // Quoted literals in the pattern are required in the text, so leaving out "de" is enough for a
    // refusal.
    const DateFormatter portuguese(QStringLiteral("d 'de' MMMM 'de' y"), gregorian("UTC", "pt_BR"));
    EXPECT_EQ(portuguese.date(QStringLiteral("16 dezembro 2026")), std::nullopt);
    // The same formatter accepts the full form, which shows that the refusal above came from the
    // missing words and not from the pattern or locale.
    EXPECT_EQ(portuguese.date(QStringLiteral("16 de dezembro de 2026")), utc(2026, 12, 16));
}

// With only day and month in the pattern, the year becomes 1970 and the time midnight in the
// formatter's zone. The current year is not filled in.
TEST(DateFormatter, ParsedFieldsThePatternLacksComeFromTheEpoch) {
    const DateFormatter formatter(QStringLiteral("dd/MM"), gregorian("UTC", "en_US_POSIX"));
    EXPECT_EQ(formatter.date(QStringLiteral("16/12")), utc(1970, 12, 16));
}

// The calendar, not the language, decides which month a day belongs to: 1 April 2023 is the leap
// second month in the Chinese calendar and plain April in the Gregorian one, both written in
// Chinese. The leap month carries a prefix that sets it apart from the ordinary second month,
// which 1 March falls in.
TEST(DateFormatter, CalendarTypeDecidesMonthNames) {
    // Chinese year 4720 had a leap second month from 2023-03-22 to 2023-04-19.
    struct Case {
        Calendar calendar;
        const char* pattern;
        Date instant;
        const char* expected;
    } cases[] = {
        {calendarOf(Id::chinese, "UTC", "zh"), "MMMM", utc(2023, 4, 1), "闰二月"},
        {calendarOf(Id::chinese, "UTC", "zh"), "MMMM", utc(2023, 3, 1), "二月"},
        {calendarOf(Id::chinese, "UTC", "en"), "MMMM d", utc(2026, 9, 21), "Eighth Month 11"},
        {calendarOf(Id::gregorian, "UTC", "zh"), "MMMM", utc(2023, 4, 1), "四月"},
    };
    for (const auto& c : cases) {
        const DateFormatter formatter(text(c.pattern), c.calendar);
        EXPECT_EQ(formatter.string(c.instant), text(c.expected)) << c.expected;
    }
}

// The same noon gets two week labels. With Sunday first and a one-day minimum, Friday is day 6 of
// week 1. Under ISO rules it is day 5, and its week has only three days in 2027 (1 to 3 January),
// short of the four needed, so it counts as week 53 of 2026.
TEST(DateFormatter, WeekFieldsFollowTheCalendarWeekRules) {
    // Friday 1 January 2027 is in the first week of 2027 when weeks start on Sunday and any
    // day makes a week, and in week 53 of 2026 under ISO 8601 (Monday, four days).
    const Date newYear = utc(2027, 1, 1, 12);
    // Weekdays are numbered from Sunday as 1, so the first weekday 2 set in the last row means
    // Monday and gives the ISO result on a Gregorian calendar.
    const auto sundayFirst = calendarOf(Id::gregorian, "UTC", "en_US");
    struct Case {
        const char* what;
        Calendar calendar;
        const char* expected;
    } cases[] = {
        {"United States", sundayFirst, "2027-W01-6"},
        {"ISO 8601", calendarOf(Id::iso8601, "UTC", "en_US"), "2026-W53-5"},
        {"rules set on the calendar", sundayFirst.withFirstWeekday(2).withMinimumDaysInFirstWeek(4),
         "2026-W53-5"},
    };
    for (const auto& c : cases) {
        // Upper-case YYYY is the year that owns the week; lower-case yyyy would print 2027 beside
        // week 53.
        const DateFormatter formatter(QStringLiteral("YYYY-'W'ww-e"), c.calendar);
        EXPECT_EQ(formatter.string(newYear), text(c.expected)) << c.what;
    }
}

// An empty locale must give the same text as en_US_POSIX, in styles as well as in patterns.
TEST(DateFormatter, EmptyLocaleFormatsAsPosix) {
    DateFormatter withoutLocale(gregorian("UTC", ""));
    DateFormatter posix(gregorian("UTC", "en_US_POSIX"));
    // The loop goes over pointers so that both originals are configured; a list of formatters
    // would hold copies.
    for (auto* formatter : {&withoutLocale, &posix}) {
        formatter->setDateStyle(DateStyle::full);
        formatter->setTimeStyle(DateStyle::short_);
    }
    // The fallback applies to formatting only: the getter still reports the empty locale.
    EXPECT_TRUE(withoutLocale.locale().isEmpty());
    EXPECT_EQ(withoutLocale.string(kDecember16), posix.string(kDecember16));
    // A literal is checked as well, since the comparison above would also hold if both texts were
    // empty.
    EXPECT_EQ(withoutLocale.string(kDecember16),
              QStringLiteral("Wednesday, December 16, 2026 at 2:05\u202FPM"));
}

// Combines 4 locales, 4 calendars and 6 patterns into 96 formatters, each run over 10 dates. Most
// results are thrown away, because the demand is only that no call crashes or throws; what a
// malformed pattern prints is left open.
TEST(DateFormatter, NeverFailsOnOddInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const Date dates[] = {
        kDecember16,
        Date::distantPast(),
        Date::distantFuture(),
        Date::fromSecondsSince1970(nan),
        Date::fromSecondsSince1970(infinity),
        Date::fromSecondsSince1970(-infinity),
        Date::fromSecondsSince1970(1e15),
        Date::fromSecondsSince1970(-1e15),
        Date::fromSecondsSince1970(std::numeric_limits<double>::max()),
        Date::fromSecondsSince1970(std::numeric_limits<double>::lowest()),
    };
    const QString patterns[] = {
        QString(),
        QStringLiteral("'unterminated"),
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
        QStringLiteral("''''"),
        text("☃ GGGGGGGGGGGG yyyyyyyyyyyyyyyyyyyy"),
        QString(2000, u'M'),
    };
    const char* locales[] = {"", "xx_YY", "!!@@", "pt_BR@calendar=nonsense"};
    const Calendar::Identifier identifiers[] = {Id::gregorian, Id::chinese, Id::hebrew,
                                                Id::islamic};
    for (const char* locale : locales) {
        for (const auto identifier : identifiers) {
            for (const auto& pattern : patterns) {
                DateFormatter formatter(pattern, calendarOf(identifier, "Europe/Prague", locale));
                for (const Date date : dates) {
                    const QString formatted = formatter.string(date);
                    // Only NaN and the infinities have a fixed result, an empty text. The largest
                    // and lowest doubles are finite, so they pass through here without a check on
                    // their text.
                    if (!std::isfinite(date.secondsSince1970())) {
                        EXPECT_EQ(formatted, QString());
                    }
                    (void)formatter.date(formatted);
                }
                (void)formatter.date(pattern);
                // The odd pattern is reused as a template. This replaces the formatter's pattern,
                // so it has to come after the date loop; the next pattern starts with a new
                // formatter.
                formatter.setLocalizedDateFormatFromTemplate(pattern);
                (void)formatter.string(kDecember16);
            }
        }
    }
}

TEST(DateFormatter, DistantDatesStillFormat) {
    // The year printed by yyyy counts within its era, so without G the year 1200 BC would look
    // like AD 1200.
    const DateFormatter formatter(QStringLiteral("G yyyy-MM-dd"), gregorian("UTC", "en_US_POSIX"));
    EXPECT_EQ(formatter.string(Date::distantPast()), QStringLiteral("AD 0001-01-01"));
    EXPECT_EQ(formatter.string(Date::distantFuture()), QStringLiteral("AD 4001-01-01"));
    // Julian day 1283180: ICU's Gregorian calendar is Julian before October 1582.
    EXPECT_EQ(formatter.string(Date::fromSecondsSince1970(-1e11)), QStringLiteral("BC 1200-02-26"));
    // This instant is finite, so an empty text does not by itself mean NaN or infinity.
    EXPECT_EQ(formatter.string(Date::fromSecondsSince1970(1e18)), QString()); // beyond ICU's range
}

// Copies take over pattern, zone, locale and context, and later changes to one must not show in
// the other. The changes below go to the copy while the original is read again, which would expose
// shared formatting state.
TEST(DateFormatter, CopiesKeepTheConfigurationAndStayApart) {
    DateFormatter original(QStringLiteral("MMMM 'de' y"), gregorian("America/Sao_Paulo", "pt_BR"));
    original.setFormattingContext(FormattingContext::beginningOfSentence);
    // An ASSERT ends the test here, since comparing copies says nothing if the original is already
    // wrong.
    ASSERT_EQ(original.string(kDecember16), QStringLiteral("Dezembro de 2026"));

    DateFormatter copy = original;
    EXPECT_EQ(copy.string(kDecember16), QStringLiteral("Dezembro de 2026"));
    copy.setDateFormat(QStringLiteral("HH:mm"));
    // 14:05 UTC is 11:05 in São Paulo, so the hour also proves that the zone came along with the
    // copy.
    EXPECT_EQ(copy.string(kDecember16), QStringLiteral("11:05"));
    EXPECT_EQ(original.string(kDecember16), QStringLiteral("Dezembro de 2026"));

    DateFormatter assigned(gregorian("UTC", "en_US"));
    // The target starts with UTC and en_US, so a zone left behind by the assignment would show as
    // 14:05.
    assigned = copy;
    EXPECT_EQ(assigned.string(kDecember16), QStringLiteral("11:05"));
    EXPECT_EQ(assigned.timeZone(), copy.timeZone());

    // After the move only the new object is used; the state of the moved-from one is not tested.
    DateFormatter moved = std::move(assigned);
    EXPECT_EQ(moved.string(kDecember16), QStringLiteral("11:05"));
}

// Each setter runs after a text has already been produced, so anything kept from the earlier call
// would give a stale result. Zone and locale change one at a time: Tokyo moves 14:05 to 23:05 with
// the month still English, then Czech changes the month while the hour stays.
TEST(DateFormatter, SettersReachTheNextFormattedText) {
    DateFormatter formatter(QStringLiteral("d MMMM HH:mm"), gregorian("UTC", "en_US"));
    EXPECT_EQ(formatter.string(kDecember16), QStringLiteral("16 December 14:05"));
    formatter.setTimeZone(orvo::test::zone("Asia/Tokyo"));
    EXPECT_EQ(formatter.string(kDecember16), QStringLiteral("16 December 23:05"));
    formatter.setLocale(Locale(QStringLiteral("cs_CZ")));
    EXPECT_EQ(formatter.string(kDecember16), QStringLiteral("16 prosince 23:05"));
    // A new calendar replaces both zone and locale, overriding the two setters above; the pattern
    // stays as it was.
    formatter.setCalendar(gregorian("America/Sao_Paulo", "pt_BR"));
    EXPECT_EQ(formatter.locale(), Locale(QStringLiteral("pt_BR")));
    EXPECT_EQ(formatter.string(kDecember16), QStringLiteral("16 dezembro 11:05"));
}

// A default formatter has no pattern or style and so returns an empty text.
TEST(DateFormatter, DefaultFormatterFormatsNothingUntilConfigured) {
    DateFormatter formatter;
    EXPECT_EQ(formatter.string(kDecember16), QString());
    // The zone is fixed so the expected day does not depend on a default: at ten hours or more
    // ahead of UTC, 14:05 would already fall on the 17th.
    formatter.setTimeZone(TimeZone::utc());
    formatter.setDateFormat(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(formatter.string(kDecember16), QStringLiteral("2026-12-16"));
}

} // namespace
