/*
 * Checks the texts made for an event's start and range, and the names of the agenda modes. The
 * current time is passed in as a fixed value, so no result depends on the clock. The environment
 * chooses the language of the words, while the calendar supplies the time zone and the locale's
 * way of writing times. Tests therefore set both to match.
 */
#include "tests/Tivani/Agenda/AgendaTestFixture.h"
#include "tests/support/TestEnvironment.h"

#include "Tivani/Agenda/AgendaMode.h"
#include "Tivani/Agenda/EventFormat.h"

#include <gtest/gtest.h>

using orvo::app::AgendaMode;
using orvo::app::EventFormat;
using orvo::core::EventModel;
using orvo::platform::Date;
using orvo::test::agendaCalendar;
using orvo::test::agendaCalendarModel;
using orvo::test::agendaEvent;
using orvo::test::ScopedEnvironment;
using orvo::test::wallTime;

namespace {

const auto calendar = agendaCalendar("en_US", "Europe/Prague", 2);
// Built from calendar, so it has to stay below it: globals in one file are initialised from top to
// bottom.
const Date now = wallTime(calendar, 2026, 3, 11, 10, 0, 0); // a Wednesday

// Places an event relative to now, negative for one already begun. With -600 and the default
// length it started ten minutes ago and has 1800 - 600 = 1200 seconds left.
EventModel startingAfter(double seconds, double length = 1800) {
    return agendaEvent("e", "E", now.addingSeconds(seconds), now.addingSeconds(seconds + length),
                       agendaCalendarModel("c", "C"));
}

} // namespace

TEST(EventFormat, RelativeStartReadsMinutesUnderwayAndDays) {
    ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    struct Case {
        const char* what;
        double startsIn;
        double length;
        QString text;
    };
    // Below an hour the start is given in whole minutes, rounded down but never under 1: 3599
    // seconds read 59, 30 seconds read 1. From 3600 on the clock time is used. The time left has
    // no such minimum, so 1800 - 1770 = 30 seconds read 0. Two days ahead the weekday takes the
    // place of "tomorrow".
    const Case cases[] = {
        {"in 30 seconds", 30, 1800, QStringLiteral("in 1 min")},
        {"in 59:59", 3599, 1800, QStringLiteral("in 59 min")},
        {"in one hour", 3600, 1800, QStringLiteral("today, 11:00\u202FAM")},
        {"under way with 30 s left", -1770, 1800, QStringLiteral("now · ends in 0 min")},
        {"under way with 20 min left", -600, 1800, QStringLiteral("now · ends in 20 min")},
        {"ended a minute ago", -1860, 1800, QStringLiteral("in 1 min")},
        {"tomorrow", 86400, 1800, QStringLiteral("tomorrow, 10:00\u202FAM")},
        {"two days away", 2 * 86400, 1800, QStringLiteral("Fri, 10:00\u202FAM")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventFormat::relativeStart(startingAfter(c.startsIn, c.length), now, calendar, now), c.text)
            << c.what;
}

TEST(EventFormat, RelativeStartSpeaksPortugueseWithTheLocalesTimes) {
    ScopedEnvironment portuguese{{"LANGUAGE", "pt_BR"}, {"LC_ALL", "pt_BR.UTF-8"}};
    // The Brazilian locale writes times on a 24-hour clock, so tomorrow's time below carries no
    // AM.
    const auto brazil = agendaCalendar("pt_BR", "Europe/Prague", 2);
    EXPECT_EQ(EventFormat::relativeStart(startingAfter(600), now, brazil, now), QStringLiteral("em 10 min"));
    EXPECT_EQ(EventFormat::relativeStart(startingAfter(-600), now, brazil, now),
              QStringLiteral("agora · termina em 20 min"));
    EXPECT_EQ(EventFormat::relativeStart(startingAfter(86400), now, brazil, now),
              QStringLiteral("amanhã, 10:00"));
}

TEST(EventFormat, RangeReadsOneDayAllDayAndSeveralDays) {
    ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    const auto c = agendaCalendarModel("c", "C");
    // Two ways to end an all-day event: at 23:59 it stays within one day, while an end at the next
    // midnight is taken as reaching March 12 and gives a range.
    EventModel allDay = agendaEvent("a", "A", wallTime(calendar, 2026, 3, 11), wallTime(calendar, 2026, 3, 11, 23, 59), c);
    allDay.isAllDay = true;
    EventModel allDays = agendaEvent("b", "B", wallTime(calendar, 2026, 3, 11), wallTime(calendar, 2026, 3, 12), c);
    allDays.isAllDay = true;
    struct Case {
        const char* what;
        EventModel event;
        QString text;
    };
    // Within one day the date is written once in full with the times on a second line; across days
    // each side carries its own short date and time.
    const Case cases[] = {
        {"all day", allDay, QStringLiteral("Wednesday, March 11, 2026 · all day")},
        {"all day ending at the next midnight", allDays,
         QStringLiteral("Wednesday, March 11, 2026 \u2013 Mar 12, 2026")},
        {"timed within a day",
         agendaEvent("t", "T", wallTime(calendar, 2026, 3, 11, 9), wallTime(calendar, 2026, 3, 11, 10, 30), c),
         QStringLiteral("Wednesday, March 11, 2026\n9:00\u202FAM \u2013 10:30\u202FAM")},
        {"timed over two days",
         agendaEvent("o", "O", wallTime(calendar, 2026, 3, 11, 22), wallTime(calendar, 2026, 3, 12, 2), c),
         QStringLiteral("Mar 11, 2026, 10:00\u202FPM \u2013 Mar 12, 2026, 2:00\u202FAM")},
    };
    for (const Case& k : cases)
        EXPECT_EQ(EventFormat::range(k.event, calendar), k.text) << k.what;
}

TEST(AgendaMode, RawValuesAndTitlesRoundTripExactly) {
    ScopedEnvironment portuguese{{"LANGUAGE", "pt_BR"}, {"LC_ALL", "pt_BR.UTF-8"}};
    QStringList titles;
    // Raw values must convert back even under a Portuguese environment, so they cannot depend on
    // the translated titles, which are collected in the order of allAgendaModes.
    for (AgendaMode mode : orvo::app::allAgendaModes) {
        EXPECT_EQ(orvo::app::agendaModeFromRaw(orvo::app::rawValue(mode)), mode);
        titles << orvo::app::title(mode);
    }
    EXPECT_EQ(titles, (QStringList{"Dia", "Semana", "Mês", "Ano", "Lista"}));
    // The match is exact: a capital, an empty string, a plural or a leading space is refused.
    for (const char* wrong : {"Week", "", "weeks", " day"})
        EXPECT_FALSE(orvo::app::agendaModeFromRaw(QString::fromLatin1(wrong))) << wrong;
}
