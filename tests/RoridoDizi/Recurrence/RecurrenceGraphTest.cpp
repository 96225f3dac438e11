/*
 * Checks how recurrence rules are turned into Graph JSON and back, along with the day texts used
 * inside it and the words for an event's availability. A written recurrence has a pattern, which
 * says how it repeats, and a range, which holds its start, end and time zone. Writing fills unset
 * parts from the event's start; reading sees no start and leaves them unset. The reader replaces
 * some bad values with defaults but gives nullopt when the kind of repetition or its end can't be
 * known. Tables cover each direction, and a round trip joins them.
 */
#include "RoridoDizi/Events/EventAvailability.h"
#include "RoridoDizi/Recurrence/EventRecurrence.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::test::gregorian;
using orvo::test::utc;
using orvo::test::wallTime;

using Frequency = EventRecurrence::Frequency;
using End = EventRecurrence::End;
using NthWeekday = EventRecurrence::NthWeekday;

namespace {

// Prague's weeks start on Monday, New York's on Sunday.
const Calendar prague = gregorian("Europe/Prague", "cs_CZ");
// The locale matters as well as the zone: it decides the first day of the week that a weekly
// pattern is written with.
const Calendar newYork = gregorian("America/New_York", "en_US");
// West of UTC and with a skipped midnight in 2018, so it shows mistakes in day arithmetic that
// Prague would not.
const Calendar saoPaulo = gregorian("America/Sao_Paulo", "pt_BR");

// Unset parts mean that the event's start decides. Weekdays are numbered from 1 for Sunday, so 2
// is "monday" and 6 is "friday" in the tables below.
EventRecurrence rule(Frequency frequency, int interval = 1, std::vector<int> weekdays = {},
                     std::optional<int> dayOfMonth = std::nullopt,
                     std::optional<NthWeekday> nth = std::nullopt,
                     std::optional<int> month = std::nullopt, End end = End::never()) {
    return EventRecurrence(frequency, interval, std::move(weekdays), dayOfMonth, nth, month, end);
}

// Also guards the tables: a typing error in a JSON literal is reported with its text. The check
// doesn't stop the test, and a text that fails to parse gives an empty object.
QJsonObject json(const char* text) {
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(QByteArray(text), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return object;
}

// Used for failure messages only; the compact form keeps the object on one line.
std::string text(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// Covers the pattern types and the three kinds of range. A count of 0 is written as 1, and an
// ordinal without a name in the format, such as 5, is written as "first". The last Tuesday row
// also sets day of month 9, which is left out because an n-th weekday wins.
TEST(RecurrenceGraph, WritesPatternAndRange) {
    const Date thursday = wallTime(prague, 2026, 3, 12, 9);
    // A date found only in leap years, to show that day 29 and month 2 are written as they are.
    const Date leapDay = wallTime(prague, 2028, 2, 29, 9);
    struct Case {
        const char* what;
        EventRecurrence rule;
        Date start;
        // Supplies both the first day of the week and the recurrenceTimeZone, and turns moments
        // into days: the end at 18:00 on 31 December is written as "2026-12-31".
        Calendar calendar;
        // Key order and line breaks in these texts don't matter, since they are parsed before
        // being compared.
        const char* expected;
    } cases[] = {
        {"weekly takes the start's weekday; week starts on Monday", rule(Frequency::weekly),
         thursday, prague,
         R"({"pattern":{"type":"weekly","interval":1,"daysOfWeek":["thursday"],"firstDayOfWeek":"monday"},
             "range":{"type":"noEnd","startDate":"2026-03-12","recurrenceTimeZone":"Europe/Prague"}})"},
        {"week starts on Sunday", rule(Frequency::weekly, 2, {6, 2}),
         wallTime(newYork, 2026, 3, 12, 9), newYork,
         R"({"pattern":{"type":"weekly","interval":2,"daysOfWeek":["monday","friday"],"firstDayOfWeek":"sunday"},
             "range":{"type":"noEnd","startDate":"2026-03-12","recurrenceTimeZone":"America/New_York"}})"},
        {"daily with a count",
         rule(Frequency::daily, 3, {}, std::nullopt, std::nullopt, std::nullopt, End::count(5)),
         thursday, prague,
         R"({"pattern":{"type":"daily","interval":3},
             "range":{"type":"numbered","numberOfOccurrences":5,"startDate":"2026-03-12","recurrenceTimeZone":"Europe/Prague"}})"},
        {"a count of 0 is written as 1",
         rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt, std::nullopt, End::count(0)),
         thursday, prague,
         R"({"pattern":{"type":"daily","interval":1},
             "range":{"type":"numbered","numberOfOccurrences":1,"startDate":"2026-03-12","recurrenceTimeZone":"Europe/Prague"}})"},
        {"last Tuesday until a day",
         rule(Frequency::monthly, 1, {}, 9, NthWeekday{3, -1}, std::nullopt,
              End::until(wallTime(prague, 2026, 12, 31, 18))),
         thursday, prague,
         R"({"pattern":{"type":"relativeMonthly","interval":1,"daysOfWeek":["tuesday"],"index":"last"},
             "range":{"type":"endDate","endDate":"2026-12-31","startDate":"2026-03-12","recurrenceTimeZone":"Europe/Prague"}})"},
        {"an ordinal outside the table is written first",
         rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{3, 5}), thursday, prague,
         R"({"pattern":{"type":"relativeMonthly","interval":1,"daysOfWeek":["tuesday"],"index":"first"},
             "range":{"type":"noEnd","startDate":"2026-03-12","recurrenceTimeZone":"Europe/Prague"}})"},
        {"monthly takes the start's day", rule(Frequency::monthly, 6), thursday, prague,
         R"({"pattern":{"type":"absoluteMonthly","interval":6,"dayOfMonth":12},
             "range":{"type":"noEnd","startDate":"2026-03-12","recurrenceTimeZone":"Europe/Prague"}})"},
        {"yearly on 29 February", rule(Frequency::yearly), leapDay, prague,
         R"({"pattern":{"type":"absoluteYearly","interval":1,"dayOfMonth":29,"month":2},
             "range":{"type":"noEnd","startDate":"2028-02-29","recurrenceTimeZone":"Europe/Prague"}})"},
        {"first Monday of June", rule(Frequency::yearly, 1, {}, std::nullopt, NthWeekday{2, 1}, 6),
         thursday, prague,
         R"({"pattern":{"type":"relativeYearly","interval":1,"daysOfWeek":["monday"],"index":"first","month":6},
             "range":{"type":"noEnd","startDate":"2026-03-12","recurrenceTimeZone":"Europe/Prague"}})"},
    };
    for (const auto& c : cases) {
        // Kept in a variable so that a failure can print it. Whole objects are compared, so an
        // extra key fails just as a missing one does.
        const QJsonObject written = c.rule.graphJSON(c.start, c.calendar);
        EXPECT_EQ(written, json(c.expected)) << c.what << "\n" << text(written);
    }
}

// Interval 0, "3" and 2.5 all read as 1, a missing count reads as 1, and an unknown range type
// means no end. Type names must match exactly, so "Daily" is refused, while weekday names may be
// in capitals. A range of type endDate without a readable date is refused, since falling back
// would make the series endless.
TEST(RecurrenceGraph, ReadsOnlyShapesARuleCanHold) {
    // Midnight in the same calendar that is passed to the reader; the day text "2026-03-10" has to
    // give this very end.
    const auto until10March = End::until(wallTime(prague, 2026, 3, 10));
    struct Case {
        const char* what;
        const char* json;
        // A relative pattern needs exactly one weekday after unknown names are dropped. "MONDAY"
        // with "funday" leaves one and is read; "monday" with "tuesday" leaves two, and a missing
        // list leaves none, so both give nullopt.
        std::optional<EventRecurrence> expected;
    } cases[] = {
        {"daily ignores days",
         R"({"pattern":{"type":"daily","interval":2,"daysOfWeek":["monday"]}})",
         rule(Frequency::daily, 2)},
        {"weekly days sorted once",
         R"({"pattern":{"type":"weekly","daysOfWeek":["friday","monday","friday"]}})",
         rule(Frequency::weekly, 1, {2, 6})},
        {"days that are not all texts are none",
         R"({"pattern":{"type":"weekly","daysOfWeek":[1,"monday"]}})", rule(Frequency::weekly)},
        {"interval below one", R"({"pattern":{"type":"daily","interval":0}})",
         rule(Frequency::daily)},
        {"interval as text", R"({"pattern":{"type":"daily","interval":"3"}})",
         rule(Frequency::daily)},
        {"interval not whole", R"({"pattern":{"type":"daily","interval":2.5}})",
         rule(Frequency::daily)},
        {"day of month clamped", R"({"pattern":{"type":"absoluteMonthly","dayOfMonth":40}})",
         rule(Frequency::monthly, 1, {}, 31)},
        {"day of month missing", R"({"pattern":{"type":"absoluteMonthly"}})",
         rule(Frequency::monthly)},
        {"yearly month clamped",
         R"({"pattern":{"type":"absoluteYearly","dayOfMonth":0,"month":13}})",
         rule(Frequency::yearly, 1, {}, 1, std::nullopt, 12)},
        {"two days for a relative pattern",
         R"({"pattern":{"type":"relativeMonthly","daysOfWeek":["monday","tuesday"]}})",
         std::nullopt},
        {"no day for a relative pattern", R"({"pattern":{"type":"relativeYearly","month":3}})",
         std::nullopt},
        {"capitals and an unknown name",
         R"({"pattern":{"type":"relativeMonthly","daysOfWeek":["MONDAY","funday"],"index":"third"}})",
         rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{2, 3})},
        {"index in capitals reads as first",
         R"({"pattern":{"type":"relativeMonthly","daysOfWeek":["monday"],"index":"Last"}})",
         rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{2, 1})},
        {"relative yearly",
         R"({"pattern":{"type":"relativeYearly","daysOfWeek":["sunday"],"index":"last","month":10}})",
         rule(Frequency::yearly, 1, {}, std::nullopt, NthWeekday{1, -1}, 10)},
        {"end date",
         R"({"pattern":{"type":"daily"},"range":{"type":"endDate","endDate":"2026-03-10"}})",
         rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt, std::nullopt, until10March)},
        {"end date missing", R"({"pattern":{"type":"daily"},"range":{"type":"endDate"}})",
         std::nullopt},
        {"end date unreadable",
         R"({"pattern":{"type":"daily"},"range":{"type":"endDate","endDate":"soon"}})",
         std::nullopt},
        {"count 0 stays 0",
         R"({"pattern":{"type":"daily"},"range":{"type":"numbered","numberOfOccurrences":0}})",
         rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt, std::nullopt, End::count(0))},
        {"count missing", R"({"pattern":{"type":"daily"},"range":{"type":"numbered"}})",
         rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt, std::nullopt, End::count(1))},
        {"no end", R"({"pattern":{"type":"daily"},"range":{"type":"noEnd"}})",
         rule(Frequency::daily)},
        {"unknown end", R"({"pattern":{"type":"daily"},"range":{"type":"someday"}})",
         rule(Frequency::daily)},
        {"range not an object", R"({"pattern":{"type":"daily"},"range":[1]})",
         rule(Frequency::daily)},
        {"type in capitals", R"({"pattern":{"type":"Daily"}})", std::nullopt},
        {"unknown type", R"({"pattern":{"type":"hourly"}})", std::nullopt},
        {"type not text", R"({"pattern":{"type":1}})", std::nullopt},
        {"pattern missing", R"({"range":{"type":"noEnd"}})", std::nullopt},
        {"pattern not an object", R"({"pattern":"daily"})", std::nullopt},
    };
    // No start is passed, so a weekly pattern without usable days or a monthly one without a day
    // keeps that part unset instead of failing.
    for (const auto& c : cases)
        EXPECT_EQ(EventRecurrence::fromGraph(json(c.json), prague), c.expected) << c.what;
}

TEST(RecurrenceGraph, RoundTripGivesTheResolvedRule) {
    // A Tuesday and the 31st, so the bare rules resolve to weekday 3, day 31 and, for the yearly
    // one, month 3.
    const Date start = wallTime(saoPaulo, 2026, 3, 31, 19);
    // The end on 1 August is midnight in São Paulo. It travels as a day text without a time, so it
    // survives only if both directions use the same calendar.
    const std::vector<EventRecurrence> rules = {
        rule(Frequency::daily, 4, {}, std::nullopt, std::nullopt, std::nullopt, End::count(7)),
        rule(Frequency::weekly),
        rule(Frequency::weekly, 2, {1, 7}, std::nullopt, std::nullopt, std::nullopt,
             End::until(wallTime(saoPaulo, 2026, 8, 1))),
        rule(Frequency::monthly),
        rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{6, 4}),
        rule(Frequency::yearly, 3),
        rule(Frequency::yearly, 1, {}, std::nullopt, NthWeekday{5, -1}, 11),
    };
    for (const auto& r : rules) {
        const QJsonObject written = r.graphJSON(start, saoPaulo);
        // Writing has already filled the unset parts from the start, so the rule read back equals
        // the resolved one, not the bare one.
        EXPECT_EQ(EventRecurrence::fromGraph(written, saoPaulo), r.resolved(start, saoPaulo))
            << text(written);
    }
}

// graphDay works both ways: a text gives the first moment of that day in the calendar, and a
// moment gives the text of the day it falls on there.
TEST(RecurrenceGraph, GraphDays) {
    struct Case {
        const char* what;
        QString text;
        // The time after the day is ignored, and one-digit months and days are accepted. Year,
        // month and day must all be there as plain digits, so "2026- 3-05" fails because of the
        // blank.
        std::optional<Date> day;
    } cases[] = {
        {"plain day", QStringLiteral("2026-03-10"), wallTime(prague, 2026, 3, 10)},
        {"date and time", QStringLiteral("2026-03-10T00:00:00.0000000"),
         wallTime(prague, 2026, 3, 10)},
        {"one-digit month and day", QStringLiteral("2026-3-5"), wallTime(prague, 2026, 3, 5)},
        {"year and month only", QStringLiteral("2026-03"), std::nullopt},
        {"no digits", QStringLiteral("tomorrow"), std::nullopt},
        {"a blank is no number", QStringLiteral("2026- 3-05"), std::nullopt},
        {"empty", QString(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventRecurrence::graphDay(c.text, prague), c.day) << c.what;

    // São Paulo skipped midnight on 4 November 2018: that day starts at 01:00.
    EXPECT_EQ(EventRecurrence::graphDay(QStringLiteral("2018-11-04"), saoPaulo),
              utc(2018, 11, 4, 3));
    // The same moment falls on different days: 23:30 UTC is 00:30 on the 11th in Prague.
    EXPECT_EQ(EventRecurrence::graphDay(utc(2026, 3, 10, 23, 30), prague),
              QStringLiteral("2026-03-11"));
    // In São Paulo, three hours behind UTC, it is still 20:30 on the 10th.
    EXPECT_EQ(EventRecurrence::graphDay(utc(2026, 3, 10, 23, 30), saoPaulo),
              QStringLiteral("2026-03-10"));
}

// The words are matched exactly, including case, so "Busy" is not known. "unavailable" is the name
// used in the code but not Graph's word for it, which is "oof".
TEST(EventAvailability, GraphShowAs) {
    struct Case {
        // Optional because the field may be absent, which gives the same nullopt as an unknown
        // word.
        std::optional<QString> showAs;
        std::optional<EventAvailability> availability;
    } cases[] = {
        {QStringLiteral("busy"), EventAvailability::busy},
        {QStringLiteral("workingElsewhere"), EventAvailability::busy},
        {QStringLiteral("free"), EventAvailability::free},
        {QStringLiteral("tentative"), EventAvailability::tentative},
        {QStringLiteral("oof"), EventAvailability::unavailable},
        {QStringLiteral("Busy"), std::nullopt},
        {QStringLiteral("unavailable"), std::nullopt},
        {QStringLiteral("unknown"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eventAvailabilityFromGraphShowAs(c.showAs), c.availability)
            << c.showAs.value_or(QString()).toStdString();
    EXPECT_EQ(graphShowAs(EventAvailability::unavailable), QStringLiteral("oof"));
    // Two words read as busy but one is written, so an event marked "workingElsewhere" comes back
    // as "busy" after a round trip.
    EXPECT_EQ(graphShowAs(*eventAvailabilityFromGraphShowAs(QStringLiteral("workingElsewhere"))),
              QStringLiteral("busy"));
}

// The mask has one bit for each availability: 1 busy, 2 free, 4 tentative, 8 unavailable. A value
// is supported when its own bit is set, whatever the others are.
TEST(EventAvailability, SupportFollowsTheCalendarsMask) {
    EXPECT_TRUE(isSupported(EventAvailability::busy, 1));
    EXPECT_FALSE(isSupported(EventAvailability::free, 1));
    EXPECT_TRUE(isSupported(EventAvailability::free, 2));
    EXPECT_TRUE(isSupported(EventAvailability::tentative, 4));
    EXPECT_TRUE(isSupported(EventAvailability::unavailable, 8));
    // 7 is 1 + 2 + 4, so it holds every bit but the 8 that is asked for.
    EXPECT_FALSE(isSupported(EventAvailability::unavailable, 7));
    // An empty mask supports nothing; busy is no exception.
    EXPECT_FALSE(isSupported(EventAvailability::busy, 0));
}

} // namespace
