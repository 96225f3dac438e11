/*
 * Checks that DateIntervalFormatter writes a start and an end as one range, giving shared fields
 * once where the locale does so. The fields come from a template or from date and time styles,
 * whichever was set last, and the calendar supplies locale and zone. Table rows share one start
 * and vary the end, and the strings are compared exactly, so the thin spaces and dashes of ICU's
 * locale data count.
 */
#include "platform/foundation/DateIntervalFormatter.h"

#include "tests/platform/foundation/DateFormatterTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orvo::platform;
using orvo::test::gregorian;
using orvo::test::utc;

namespace {

// The ends are chosen by the largest field in which they differ from the start: the hour (both
// before noon), the day, or the month. That field decides how much of the range can be collapsed.
const Date kStart = utc(2026, 3, 5, 10);
const Date kSameDayEnd = utc(2026, 3, 5, 11, 30);
const Date kTwoDaysLater = utc(2026, 3, 7, 11, 30);
const Date kNextMonth = utc(2026, 4, 14, 10);

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// If the requested fields are equal at both ends, a single date is printed, as in "Mar 5" for two
// times on one day. If a field that was not requested differs, it may be added: "jm" across two
// days shows full dates beside the times, since "10:00 – 11:30" would mislead. In pt_BR "dd" gives
// "05" for a single day but plain "5" within a range.
TEST(DateIntervalFormatter, TemplatesShowOnlyTheFieldsThatDiffer) {
    struct Case {
        const char* locale;
        const char* skeleton;
        Date end;
        const char* expected;
    } cases[] = {
        {"en_US", "MMMd", kTwoDaysLater, "Mar 5\u2009–\u20097"},
        {"en_US", "MMMd", kNextMonth, "Mar 5\u2009–\u2009Apr 14"},
        {"en_US", "MMMd", kSameDayEnd, "Mar 5"},
        {"en_US", "jm", kSameDayEnd, "10:00\u2009–\u200911:30\u202FAM"},
        {"en_US", "jm", kTwoDaysLater,
         "3/5/2026, 10:00\u202FAM\u2009–\u20093/7/2026, 11:30\u202FAM"},
        {"en_US", "yMMMMd", kNextMonth, "March 5\u2009–\u2009April 14, 2026"},
        {"pt_BR", "MMMd", kTwoDaysLater, "5\u2009–\u20097 de mar."},
        {"pt_BR", "ddMMMM", kTwoDaysLater, "5\u2009–\u20097 de março"},
        {"pt_BR", "ddMMMM", kSameDayEnd, "05 de março"},
        {"pt_BR", "jm", kSameDayEnd, "10:00\u2009–\u200911:30"},
        {"pt_BR", "ddMMyyyyHm", kSameDayEnd, "05/03/2026 10:00\u2009–\u200911:30"},
        {"cs_CZ", "MMMd", kTwoDaysLater, "5.–7. 3."},
        {"cs_CZ", "MMMd", kNextMonth, "5. 3. – 14. 4."},
        {"cs_CZ", "jm", kSameDayEnd, "10:00–11:30"},
        {"cs_CZ", "ddMMMM", kSameDayEnd, "05. března"},
    };
    for (const auto& c : cases) {
        // The formatter is new for each row, so the template is the only source of fields.
        DateIntervalFormatter formatter(gregorian("UTC", c.locale));
        formatter.setTemplate(QString::fromLatin1(c.skeleton));
        EXPECT_EQ(formatter.string(kStart, c.end), text(c.expected))
            << c.locale << ' ' << c.skeleton;
    }
}

// A style is treated as the set of fields in its pattern and then collapsed in the same way as a
// template: the long style over two days gives "March 5 – 7, 2026", with month and year written
// once. Both styles at none give an empty text.
TEST(DateIntervalFormatter, StylesStandForTheFieldsOfTheirPatterns) {
    struct Case {
        const char* locale;
        DateStyle dateStyle;
        DateStyle timeStyle;
        Date end;
        const char* expected;
    } cases[] = {
        {"en_US", DateStyle::none, DateStyle::short_, kSameDayEnd,
         "10:00\u2009–\u200911:30\u202FAM"},
        {"en_US", DateStyle::long_, DateStyle::none, kTwoDaysLater, "March 5\u2009–\u20097, 2026"},
        {"en_US", DateStyle::long_, DateStyle::none, kSameDayEnd, "March 5, 2026"},
        {"pt_BR", DateStyle::long_, DateStyle::none, kTwoDaysLater,
         "5\u2009–\u20097 de março de 2026"},
        {"pt_BR", DateStyle::none, DateStyle::short_, kSameDayEnd, "10:00\u2009–\u200911:30"},
        {"cs_CZ", DateStyle::long_, DateStyle::none, kSameDayEnd, "5. března 2026"},
        {"cs_CZ", DateStyle::none, DateStyle::none, kSameDayEnd, ""},
    };
    for (const auto& c : cases) {
        DateIntervalFormatter formatter(gregorian("UTC", c.locale));
        formatter.setDateStyle(c.dateStyle);
        formatter.setTimeStyle(c.timeStyle);
        EXPECT_EQ(formatter.string(kStart, c.end), text(c.expected))
            << c.locale << ' ' << rawValue(c.dateStyle) << ' ' << rawValue(c.timeStyle);
    }
}

// Changes made after a text was produced must reach the next one. The same two instants are used
// throughout, so a difference in the texts comes from the setters.
TEST(DateIntervalFormatter, ZoneAndCalendarReachTheNextText) {
    DateIntervalFormatter formatter(gregorian("UTC", "en_US"));
    formatter.setTemplate(QStringLiteral("jm"));
    EXPECT_EQ(formatter.string(kStart, kSameDayEnd), text("10:00\u2009–\u200911:30\u202FAM"));

    // At three hours behind UTC, 10:00 and 11:30 become 7:00 and 8:30.
    formatter.setTimeZone(orvo::test::zone("America/Sao_Paulo"));
    EXPECT_EQ(formatter.string(kStart, kSameDayEnd), text("7:00\u2009–\u20098:30\u202FAM"));

    // The calendar brings its own zone and locale, replacing the zone set just above, while the
    // template is kept and resolved again for Czech. At one hour ahead of UTC the times become
    // 11:00 and 12:30.
    formatter.setCalendar(gregorian("Europe/Prague", "cs_CZ"));
    EXPECT_EQ(formatter.timeZone(), orvo::test::zone("Europe/Prague"));
    EXPECT_EQ(formatter.dateTemplate(), QStringLiteral("jm"));
    EXPECT_EQ(formatter.string(kStart, kSameDayEnd), text("11:00–12:30"));
}

// Template and styles exclude each other: setting either one clears the other, so the getters tell
// which is in force.
TEST(DateIntervalFormatter, StylesAndTemplatesReplaceEachOther) {
    DateIntervalFormatter formatter(gregorian("UTC", "en_US"));
    EXPECT_EQ(formatter.string(kStart, kSameDayEnd), QString()); // nothing configured
    formatter.setTemplate(QStringLiteral("MMMd"));
    // The template would print "Mar 5" for these two instants, so the time range below shows that
    // the style took over.
    formatter.setTimeStyle(DateStyle::short_);
    EXPECT_EQ(formatter.dateTemplate(), QString());
    EXPECT_EQ(formatter.string(kStart, kSameDayEnd), text("10:00\u2009–\u200911:30\u202FAM"));
    formatter.setTemplate(QStringLiteral("MMMd"));
    EXPECT_EQ(formatter.timeStyle(), DateStyle::none);
    EXPECT_EQ(formatter.string(kStart, kTwoDaysLater), text("Mar 5\u2009–\u20097"));
}

// Odd locales and templates must neither crash nor throw, whatever text they give. Results are
// checked only where a date is NaN or infinite.
TEST(DateIntervalFormatter, NeverFailsOnOddInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const Date odd[] = {Date::fromSecondsSince1970(nan), Date::fromSecondsSince1970(infinity),
                        Date::fromSecondsSince1970(-infinity)};
    for (const char* locale : {"", "en_US", "xx_YY"}) {
        for (const char* skeleton : {"", "jm", "☃!!", "'", "GGGGGGGGGGGGyyyyyyyyyyyyyyyyy"}) {
            DateIntervalFormatter formatter(gregorian("UTC", locale));
            formatter.setTemplate(QString::fromUtf8(skeleton));
            for (const Date date : odd) {
                // One bad end is enough to empty the whole text, on either side; the valid end is
                // not printed alone.
                EXPECT_EQ(formatter.string(date, kStart), QString());
                EXPECT_EQ(formatter.string(kStart, date), QString());
            }
            (void)formatter.string(Date::distantPast(), Date::distantFuture());
            (void)formatter.string(Date::fromSecondsSince1970(1e18),
                                   Date::fromSecondsSince1970(-1e18));
            (void)formatter.string(kTwoDaysLater, kStart);
        }
    }
}

} // namespace
