/*
 * Runs the date detector over short texts and compares the phrases, kinds, instants and durations
 * it returns. Many tests are tables: a detector for given languages reads each text against a
 * fixed reference instant and calendar, and the match is often turned into a line of wall-clock
 * text to compare with the row. Day words, weekdays and dates without a year depend on that
 * reference, so changing it shifts what those rows expect. Other tests check clock changes, the
 * length cap, huge numbers, random input and use from several threads.
 */
#include "platform/datadetector/DateDetector.h"

#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <thread>
#include <vector>

using namespace orvo::platform;
using namespace orvo::platform::datadetector;
using orvo::test::gregorian;
using orvo::test::utc;
using orvo::test::wallTime;

namespace orvo::platform::datadetector {
// GoogleTest finds this function through the argument's namespace, so it has to live beside
// DateMatch and not in the unnamed namespace below. An absent start or end is left out of the
// text.
void PrintTo(const DateMatch& match, std::ostream* out) {
    // Each part is streamed on its own: GCC 12 at -O3 reports `"text" + std::string` (an
    // insert at the front) as a memcpy overlapping itself.
    *out << "{kind " << static_cast<int>(match.kind) << " at " << match.range.location << "+"
         << match.range.length;
    if (match.date)
        *out << " " << match.date->debugDescription().toStdString();
    if (match.endDate)
        *out << " to " << match.endDate->debugDescription().toStdString();
    *out << " duration " << match.duration << "}";
}
} // namespace orvo::platform::datadetector

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const char* kindName(DateMatchKind kind) {
    switch (kind) {
    case DateMatchKind::date:
        return "date";
    case DateMatchKind::time:
        return "time";
    case DateMatchKind::dateAndTime:
        return "dateAndTime";
    case DateMatchKind::range:
        return "range";
    case DateMatchKind::duration:
        return "duration";
    case DateMatchKind::allDay:
        return "allDay";
    }
    return "?";
}

// Gives the calendar's local time to the minute. The components are dereferenced unchecked, so a
// field used in the format must also be in the requested set.
QString wall(const Calendar& calendar, Date date) {
    const auto c = calendar.components({CalendarComponent::year, CalendarComponent::month,
                                        CalendarComponent::day, CalendarComponent::hour,
                                        CalendarComponent::minute},
                                       date);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", *c.year, *c.month, *c.day, *c.hour,
                             *c.minute);
}

// "dateAndTime 2026-12-17 15:00 → 2026-12-17 17:00 7200s": the match in wall times of the
// calendar, so that a table reads as what a user means.
QString describe(const DateMatch& match, const Calendar& calendar) {
    QString description = QString::fromLatin1(kindName(match.kind));
    if (match.date)
        description += u' ' + wall(calendar, *match.date);
    if (match.endDate)
        description += QStringLiteral(" → ") + wall(calendar, *match.endDate);
    if (match.duration != 0)
        description += QStringLiteral(" %1s").arg(match.duration);
    // The other kinds tell by their name whether a clock time was written. A range can go either
    // way: "3-5pm" is timed and "from Monday to Friday" is not.
    if (match.kind == DateMatchKind::range && match.hasTime)
        description += QStringLiteral(" timed");
    if (match.allDay)
        description += QStringLiteral(" all-day");
    return description;
}

// The fields that follow from the others must agree whatever the phrase.
void expectConsistent(const DateMatch& match, const QString& input) {
    EXPECT_GE(match.range.location, 0);
    EXPECT_GT(match.range.length, 0);
    EXPECT_LE(match.range.end(), input.size());
    // The flags say what the phrase wrote, not what the match holds: "at noon" has a date on the
    // reference day and still no day of its own. A range is checked for its end alone, since it
    // may or may not name a day or a time.
    switch (match.kind) {
    case DateMatchKind::time:
        EXPECT_TRUE(match.hasTime);
        EXPECT_FALSE(match.hasDay);
        break;
    case DateMatchKind::dateAndTime:
        EXPECT_TRUE(match.hasTime);
        EXPECT_TRUE(match.hasDay);
        break;
    case DateMatchKind::date:
        EXPECT_FALSE(match.hasTime);
        EXPECT_TRUE(match.hasDay);
        break;
    case DateMatchKind::allDay:
        EXPECT_FALSE(match.hasTime);
        EXPECT_FALSE(match.hasDay);
        break;
    case DateMatchKind::duration:
        // A length such as "for 2 hours" is tied to no instant; with a start, as in "tomorrow 3pm
        // for 2 hours", the kind is dateAndTime instead.
        EXPECT_FALSE(match.date);
        EXPECT_FALSE(match.hasDay);
        EXPECT_GT(match.duration, 0);
        break;
    case DateMatchKind::range:
        EXPECT_TRUE(match.endDate);
        break;
    }
    if (match.date && match.endDate) {
        // These are elapsed seconds, which differ from the gap between the wall times when a clock
        // change lies between start and end.
        EXPECT_EQ(match.duration, match.endDate->secondsSince(*match.date));
    }
}

struct Case {
    const char* input;
    const char* matched; // the stretch of the input the one match covers
    const char* expected;
};

// The prague reference: Wednesday 16 December 2026, 10:00.
const Calendar& prague() {
    // Built on the first call. The language guarantees a single initialisation even when several
    // threads arrive together, as those of the last test may.
    static const Calendar calendar = gregorian("Europe/Prague", "cs_CZ");
    return calendar;
}

Date pragueReference() {
    return wallTime(prague(), 2026, 12, 16, 10, 0);
}

// Expects exactly one match per row, in the right place and with the right meaning. The assertion
// on the count returns from this function only, so a failing row ends its table while the calling
// test goes on.
void expectSingleMatches(const DateDetector& detector, const Calendar& calendar, Date reference,
                         std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        const QString input = text(c.input);
        SCOPED_TRACE(c.input);
        const auto matches = detector.matches(input, reference, calendar);
        ASSERT_EQ(matches.size(), 1u);
        const DateMatch& match = matches.front();
        expectConsistent(match, input);
        EXPECT_EQ(input.mid(match.range.location, match.range.length), text(c.matched));
        // The first occurrence counts, so a row's matched text must not appear earlier in its
        // input. In "Reunión mañana por la mañana" this pins the match to the first of the two
        // words.
        EXPECT_EQ(match.range.location, input.indexOf(text(c.matched)));
        EXPECT_EQ(describe(match, calendar), text(c.expected));
    }
}

// A bare weekday or one with "this" may be today, so Wednesday is the 16th, while "next Wednesday"
// is a week later, the 23rd; "next Fri." is still the coming Friday, the 18th. An hour without am
// or pm is read as written, so "at 3" is 03:00. It stays on the reference day although 10:00 is
// already past it, whereas a date past in this year moves to the next.
TEST(DateDetector, EnglishPhrasesOfEveryKind) {
    // Day ranges end at the midnight after the last day: Monday to Friday runs from the 21st to
    // the 26th, 5 × 86400 = 432000 seconds. A trailing pm covers the first hour too where that
    // keeps it before the end: "3-5pm" is 15:00 to 17:00, but "11-1pm" starts at 11:00, as 23:00
    // would come after 13:00. An end earlier than its start, as in "22:00-01:00", falls on the
    // next day.
    const DateDetector detector({QStringLiteral("en")});
    // "1h30" can be a clock time or a length. Alone it is 01:30; "for" in front or a written "min"
    // makes it 3600 + 1800 = 5400 seconds.
    expectSingleMatches(
        detector, prague(), pragueReference(),
        {
            {"Standup today", "today", "date 2026-12-16 00:00"},
            {"Retro yesterday", "yesterday", "date 2026-12-15 00:00"},
            {"Lunch tomorrow at 3pm", "tomorrow at 3pm", "dateAndTime 2026-12-17 15:00"},
            {"Party the day after tomorrow", "the day after tomorrow", "date 2026-12-18 00:00"},
            {"Dentist on Friday at 9am", "on Friday at 9am", "dateAndTime 2026-12-18 09:00"},
            {"3pm tomorrow: call Ann", "3pm tomorrow", "dateAndTime 2026-12-17 15:00"},
            // Today is a Wednesday.
            {"Review Wednesday", "Wednesday", "date 2026-12-16 00:00"},
            {"Review this Wednesday", "this Wednesday", "date 2026-12-16 00:00"},
            {"Review next Wednesday", "next Wednesday", "date 2026-12-23 00:00"},
            {"Review last Wednesday", "last Wednesday", "date 2026-12-09 00:00"},
            {"Review next Fri.", "next Fri.", "date 2026-12-18 00:00"},
            {"Launch Dec 20", "Dec 20", "date 2026-12-20 00:00"},
            {"Launch December 20th, 2027", "December 20th, 2027", "date 2027-12-20 00:00"},
            {"Launch the 20th of December", "the 20th of December", "date 2026-12-20 00:00"},
            // A day already past this year is next year's.
            {"Launch Jan 5", "Jan 5", "date 2027-01-05 00:00"},
            {"Launch Wed, Dec 23", "Wed, Dec 23", "date 2026-12-23 00:00"},
            {"Conference 2026-12-28", "2026-12-28", "date 2026-12-28 00:00"},
            {"Launch 12/20", "12/20", "date 2026-12-20 00:00"},
            {"Call at noon", "at noon", "time 2026-12-16 12:00"},
            {"Sync 3 pm", "3 pm", "time 2026-12-16 15:00"},
            {"Sync 3:30 p.m.", "3:30 p.m.", "time 2026-12-16 15:30"},
            {"Sync 12am", "12am", "time 2026-12-16 00:00"},
            {"Sync at 3", "at 3", "time 2026-12-16 03:00"},
            {"Sync 3 o'clock", "3 o'clock", "time 2026-12-16 03:00"},
            {"Sync 8 in the evening", "8 in the evening", "time 2026-12-16 20:00"},
            {"Meeting 3-5pm", "3-5pm", "range 2026-12-16 15:00 → 2026-12-16 17:00 7200s timed"},
            {"Window 11-1pm", "11-1pm", "range 2026-12-16 11:00 → 2026-12-16 13:00 7200s timed"},
            {"Call from 10 to 11", "from 10 to 11",
             "range 2026-12-16 10:00 → 2026-12-16 11:00 3600s timed"},
            {"Call between 2 and 4pm", "between 2 and 4pm",
             "range 2026-12-16 14:00 → 2026-12-16 16:00 7200s timed"},
            {"Review 10:00–11:30", "10:00–11:30",
             "range 2026-12-16 10:00 → 2026-12-16 11:30 5400s timed"},
            {"Night shift 22:00-01:00", "22:00-01:00",
             "range 2026-12-16 22:00 → 2026-12-17 01:00 10800s timed"},
            {"Dinner tomorrow 7-9", "tomorrow 7-9",
             "range 2026-12-17 07:00 → 2026-12-17 09:00 7200s timed"},
            {"Trip from Monday to Friday", "from Monday to Friday",
             "range 2026-12-21 00:00 → 2026-12-26 00:00 432000s"},
            {"Trip Dec 30 - Jan 2", "Dec 30 - Jan 2",
             "range 2026-12-30 00:00 → 2027-01-03 00:00 345600s"},
            {"Fair 18-20 December", "18-20 December",
             "range 2026-12-18 00:00 → 2026-12-21 00:00 259200s"},
            {"Gym for 2 hours", "for 2 hours", "duration 7200s"},
            {"Standup 30 min", "30 min", "duration 1800s"},
            {"Break for half an hour", "for half an hour", "duration 1800s"},
            {"Run 1h30", "1h30", "time 2026-12-16 01:30"},
            {"Run for 1h30", "for 1h30", "duration 5400s"},
            {"Run 1h 30min", "1h 30min", "duration 5400s"},
            {"Retreat for 3 days", "for 3 days", "duration 259200s"},
            {"Workshop tomorrow 3pm for 2 hours", "tomorrow 3pm for 2 hours",
             "dateAndTime 2026-12-17 15:00 → 2026-12-17 17:00 7200s"},
            {"Holiday all day tomorrow", "all day tomorrow", "date 2026-12-17 00:00 all-day"},
            {"Offsite (all-day)", "all-day", "allDay 2026-12-16 00:00 all-day"},
            {"Today's standup", "Today", "date 2026-12-16 00:00"},
        });
}

// "às" has two roles: it introduces an hour in "às 15h" and joins two in "2 às 4 da tarde", where
// "da tarde" shifts both ends, giving 14:00 to 16:00. "de" likewise stands inside a date and opens
// a range.
TEST(DateDetector, PortuguesePhrasesOfEveryKind) {
    const DateDetector detector({QStringLiteral("pt-BR")});
    expectSingleMatches(
        detector, prague(), pragueReference(),
        {
            {"Reunião amanhã às 15h", "amanhã às 15h", "dateAndTime 2026-12-17 15:00"},
            {"Almoço hoje ao meio-dia", "hoje ao meio-dia", "dateAndTime 2026-12-16 12:00"},
            {"Aula ontem", "ontem", "date 2026-12-15 00:00"},
            {"Médico depois de amanhã", "depois de amanhã", "date 2026-12-18 00:00"},
            {"Prova anteontem", "anteontem", "date 2026-12-14 00:00"},
            {"Jogo sexta que vem", "sexta que vem", "date 2026-12-18 00:00"},
            {"Reunião na próxima segunda", "na próxima segunda", "date 2026-12-21 00:00"},
            {"Missa no domingo", "no domingo", "date 2026-12-20 00:00"},
            {"Entrega quarta-feira passada", "quarta-feira passada", "date 2026-12-09 00:00"},
            {"Festa 20 de dezembro", "20 de dezembro", "date 2026-12-20 00:00"},
            {"Festa 20 de dezembro de 2027", "20 de dezembro de 2027", "date 2027-12-20 00:00"},
            {"Feriado 1º de maio", "1º de maio", "date 2027-05-01 00:00"},
            {"Consulta 20/12", "20/12", "date 2026-12-20 00:00"},
            {"Consulta dia 20/12/2027 às 9h", "dia 20/12/2027 às 9h",
             "dateAndTime 2027-12-20 09:00"},
            {"Curso 15h30", "15h30", "time 2026-12-16 15:30"},
            {"Show às 15 horas", "às 15 horas", "time 2026-12-16 15:00"},
            {"Jantar às 8 da noite", "às 8 da noite", "time 2026-12-16 20:00"},
            {"Treino das 10 às 11", "das 10 às 11",
             "range 2026-12-16 10:00 → 2026-12-16 11:00 3600s timed"},
            {"Aula de 10h a 11h30", "de 10h a 11h30",
             "range 2026-12-16 10:00 → 2026-12-16 11:30 5400s timed"},
            {"Aula 2 às 4 da tarde", "2 às 4 da tarde",
             "range 2026-12-16 14:00 → 2026-12-16 16:00 7200s timed"},
            {"Férias de segunda a sexta", "de segunda a sexta",
             "range 2026-12-21 00:00 → 2026-12-26 00:00 432000s"},
            {"Corrida por 2 horas", "por 2 horas", "duration 7200s"},
            {"Pausa meia hora", "meia hora", "duration 1800s"},
            {"Plantão o dia todo amanhã", "o dia todo amanhã", "date 2026-12-17 00:00 all-day"},
        });
}

// "na hodinu" names no number and counts as one hour, and the decimal comma of "1,5 hodiny" gives
// 1.5 × 3600 = 5400 seconds. Numeric dates may have blanks after their dots, and the closing dot
// of "20. 12." belongs to the match.
TEST(DateDetector, CzechPhrasesOfEveryKind) {
    const DateDetector detector({QStringLiteral("cs")});
    expectSingleMatches(
        detector, prague(), pragueReference(),
        {
            {"Schůzka zítra v 15:00", "zítra v 15:00", "dateAndTime 2026-12-17 15:00"},
            {"Oběd dnes v poledne", "dnes v poledne", "dateAndTime 2026-12-16 12:00"},
            {"Porada včera", "včera", "date 2026-12-15 00:00"},
            {"Výlet pozítří", "pozítří", "date 2026-12-18 00:00"},
            {"Porada ve středu", "ve středu", "date 2026-12-16 00:00"},
            {"Porada příští středu", "příští středu", "date 2026-12-23 00:00"},
            {"Porada minulý pátek", "minulý pátek", "date 2026-12-11 00:00"},
            {"Kino v sobotu ve 20:00", "v sobotu ve 20:00", "dateAndTime 2026-12-19 20:00"},
            // The genitive month names of dates, and the standalone ones.
            {"Večírek 20. prosince", "20. prosince", "date 2026-12-20 00:00"},
            {"Večírek 20. prosinec 2027", "20. prosinec 2027", "date 2027-12-20 00:00"},
            {"Večírek 20. 12.", "20. 12.", "date 2026-12-20 00:00"},
            {"Večírek 20.12.2027", "20.12.2027", "date 2027-12-20 00:00"},
            {"Večírek 20. 12. 2027", "20. 12. 2027", "date 2027-12-20 00:00"},
            {"Schůzka v 15 hodin", "v 15 hodin", "time 2026-12-16 15:00"},
            {"Školení od 10 do 11", "od 10 do 11",
             "range 2026-12-16 10:00 → 2026-12-16 11:00 3600s timed"},
            {"Dovolená od pondělí do pátku", "od pondělí do pátku",
             "range 2026-12-21 00:00 → 2026-12-26 00:00 432000s"},
            {"Běh na 2 hodiny", "na 2 hodiny", "duration 7200s"},
            {"Běh na hodinu", "na hodinu", "duration 3600s"},
            {"Pauza 1,5 hodiny", "1,5 hodiny", "duration 5400s"},
            // Without "v", an amount of "hodin" is a length.
            {"Zkouška 15 hodin", "15 hodin", "duration 54000s"},
            {"Dovolená zítra celý den", "zítra celý den", "date 2026-12-17 00:00 all-day"},
        });
}

// "pasado" changes meaning with its place: before "mañana" it makes the day after tomorrow, the
// 18th, and after a weekday it points back, so "el viernes pasado" is the 11th. "de la noche"
// moves 9 to 21:00, while "por la mañana" adds no time and stays out of the match.
TEST(DateDetector, SpanishPhrasesOfEveryKind) {
    const DateDetector detector({QStringLiteral("es")});
    expectSingleMatches(
        detector, prague(), pragueReference(),
        {
            {"Cena mañana a las 9 de la noche", "mañana a las 9 de la noche",
             "dateAndTime 2026-12-17 21:00"},
            {"Reunión hoy al mediodía", "hoy al mediodía", "dateAndTime 2026-12-16 12:00"},
            {"Viaje pasado mañana", "pasado mañana", "date 2026-12-18 00:00"},
            {"Partido el viernes pasado", "el viernes pasado", "date 2026-12-11 00:00"},
            {"Clase el próximo lunes", "el próximo lunes", "date 2026-12-21 00:00"},
            {"Clase el lunes que viene", "el lunes que viene", "date 2026-12-21 00:00"},
            {"Fiesta el 20 de diciembre", "el 20 de diciembre", "date 2026-12-20 00:00"},
            {"Fiesta 20/12", "20/12", "date 2026-12-20 00:00"},
            {"Curso de 10 a 11", "de 10 a 11",
             "range 2026-12-16 10:00 → 2026-12-16 11:00 3600s timed"},
            {"Turno del lunes al viernes", "del lunes al viernes",
             "range 2026-12-21 00:00 → 2026-12-26 00:00 432000s"},
            {"Yoga por 2 horas", "por 2 horas", "duration 7200s"},
            {"Pausa media hora", "media hora", "duration 1800s"},
            {"Evento todo el día", "todo el día", "allDay 2026-12-16 00:00 all-day"},
            // "mañana" is tomorrow, "la mañana" the morning.
            {"Reunión mañana por la mañana", "mañana", "date 2026-12-17 00:00"},
        });
}

// The same words in another zone: instants are placed in the calendar's zone.
TEST(DateDetector, PlacesInstantsInTheCalendarsZone) {
    // São Paulo is three hours behind UTC here, so 15h is 18:00 UTC and the start of today is
    // 03:00 UTC.
    const Calendar saoPaulo = gregorian("America/Sao_Paulo", "pt_BR");
    const Date reference = wallTime(saoPaulo, 2026, 12, 16, 10, 0);
    const DateDetector detector({QStringLiteral("pt-BR")});
    struct ZoneCase {
        const char* input;
        Date start;
    } cases[] = {
        {"Reunião amanhã às 15h", utc(2026, 12, 17, 18, 0)},
        {"Reunião hoje", utc(2026, 12, 16, 3, 0)},
        {"Reunião 15h", utc(2026, 12, 16, 18, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto matches = detector.matches(text(c.input), reference, saoPaulo);
        ASSERT_EQ(matches.size(), 1u);
        EXPECT_EQ(matches.front().date, c.start);
    }
    // Late in the evening in São Paulo it is already the next day in Prague.
    const Date lateEvening = wallTime(saoPaulo, 2026, 12, 16, 22, 0);
    // 22:00 in São Paulo is 02:00 on the 17th in Prague. Tomorrow must be the 17th, starting at
    // 03:00 UTC; counting from Prague's day would give the 18th.
    const auto tomorrow = detector.matches(text("amanhã"), lateEvening, saoPaulo);
    ASSERT_EQ(tomorrow.size(), 1u);
    EXPECT_EQ(tomorrow.front().date, utc(2026, 12, 17, 3, 0));
}

// A zone written after the time replaces the calendar's zone for that phrase: "15:00 GMT+2" is
// 13:00 UTC although Prague is one hour ahead of UTC. The zone is part of the matched text, and
// the match also carries it. "tomorrow 9-10am PST" starts at 9 + 8 = 17:00 UTC on the 17th.
TEST(DateDetector, TimeZonesNamedInTheText) {
    const DateDetector detector;
    struct ZoneCase {
        const char* input;
        const char* matched;
        Date start;
        int offset;
    } cases[] = {
        {"Deploy 3pm UTC", "3pm UTC", utc(2026, 12, 16, 15, 0), 0},
        {"Deploy 15:00 GMT+2", "15:00 GMT+2", utc(2026, 12, 16, 13, 0), 7200},
        {"Deploy 15:00 UTC-03:00", "15:00 UTC-03:00", utc(2026, 12, 16, 18, 0), -10800},
        {"Deploy 10am EST", "10am EST", utc(2026, 12, 16, 15, 0), -18000},
        {"Deploy 15:00 CET", "15:00 CET", utc(2026, 12, 16, 14, 0), 3600},
        {"Deploy tomorrow 9-10am PST", "tomorrow 9-10am PST", utc(2026, 12, 17, 17, 0), -28800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const QString input = text(c.input);
        const auto matches = detector.matches(input, pragueReference(), prague());
        ASSERT_EQ(matches.size(), 1u);
        EXPECT_EQ(input.mid(matches.front().range.location, matches.front().range.length),
                  text(c.matched));
        EXPECT_EQ(matches.front().date, c.start);
        ASSERT_TRUE(matches.front().timeZone);
        // The offset is asked for at the start instant, because a named zone can have different
        // offsets through the year.
        EXPECT_EQ(matches.front().timeZone->secondsFromGMT(c.start), c.offset);
    }
}

// Ranges count UTF-16 units of the text as given, whatever stands before the phrase.
TEST(DateDetector, RangesAreExactUtf16Offsets) {
    // In the first row each party emoji takes two units, which puts the phrase at 4 + 1 + 5 + 1 =
    // 11. The family emoji is three pairs and two joiners, 8 units. In the row with combining
    // accents, the accent inside the Czech word counts too and makes its length 6: words match
    // without regard to accents, but offsets refer to the text as it was before any folding.
    const DateDetector detector;
    struct RangeCase {
        const char* input;
        qsizetype location;
        qsizetype length;
    } cases[] = {
        {"🎉🎉 Party tomorrow at 3pm", 11, 15},        // two surrogate pairs
        {"👨‍👩‍👧 Family zítra", 16, 5}, // a joined emoji sequence
        {"Cafe\u0301 zi\u0301tra", 6, 6},            // combining accents, in and before
        {"\u00A0\u2003tomorrow\u00A0", 2, 8},        // unusual spaces
        {"Party\n\ntomorrow", 7, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto matches = detector.matches(text(c.input), pragueReference(), prague());
        ASSERT_EQ(matches.size(), 1u);
        EXPECT_EQ(matches.front().range.location, c.location);
        EXPECT_EQ(matches.front().range.length, c.length);
    }
}

// What stands between two expressions decides whether they join: "tomorrow 3pm" is read as one
// phrase elsewhere, but here the emoji keeps the day and the time apart. Across the line break,
// "Friday" and "all day" also stay two matches.
TEST(DateDetector, ReturnsSeparatePhrasesInTextOrder) {
    const DateDetector detector;
    const QString input = text("tomorrow 🎉 3pm, then Friday\nall day");
    const auto matches = detector.matches(input, pragueReference(), prague());
    // Has to stop the test on failure, because the loop below uses the match's index to read the
    // four expected texts.
    ASSERT_EQ(matches.size(), 4u);
    const char* expected[] = {"tomorrow", "3pm", "Friday", "all day"};
    for (std::size_t index = 0; index < matches.size(); ++index) {
        EXPECT_EQ(input.mid(matches[index].range.location, matches[index].range.length),
                  text(expected[index]));
        if (index > 0) {
            // Equality is allowed: the end of a range is exclusive, so two phrases may touch
            // without overlapping.
            EXPECT_GE(matches[index].range.location, matches[index - 1].range.end());
        }
    }
}

// A range of clock times alone is placed on the reference day but names no day of its own.
TEST(DateDetector, TellsWhetherARangeWroteADay) {
    // The rows are all ranges, so the kind cannot tell them apart; whoever needs to know if a day
    // was written has to look at hasDay.
    const DateDetector detector({QStringLiteral("en")});
    const struct {
        const char* input;
        bool hasDay;
    } cases[] = {
        {"from 10 to 11", false},
        {"3-5pm", false},
        {"tomorrow from 10 to 11", true},
        {"from Monday to Friday", true},
        {"16-18 December", true},
    };
    for (const auto& c : cases) {
        const auto matches = detector.matches(text(c.input), pragueReference(), prague());
        ASSERT_EQ(matches.size(), 1u) << c.input;
        EXPECT_EQ(matches.front().kind, DateMatchKind::range) << c.input;
        EXPECT_EQ(matches.front().hasDay, c.hasDay) << c.input;
    }
}

TEST(DateDetector, MatchesWithoutCaseOrAccents) {
    // The matched column keeps the input's own spelling, so folding case and accents must affect
    // only the comparison of words and not the range. March and October are past in December, so
    // "20 de marco" and "20. rijna" fall in 2027.
    const DateDetector detector;
    expectSingleMatches(
        detector, prague(), pragueReference(),
        {
            {"schuzka zitra v 15:00", "zitra v 15:00", "dateAndTime 2026-12-17 15:00"},
            {"ZÍTRA", "ZÍTRA", "date 2026-12-17 00:00"},
            {"vylet pozitri", "pozitri", "date 2026-12-18 00:00"},
            {"porada pristi stredu", "pristi stredu", "date 2026-12-23 00:00"},
            {"porada ve stredu", "ve stredu", "date 2026-12-16 00:00"},
            {"vecirek 20. rijna", "20. rijna", "date 2027-10-20 00:00"},
            {"reuniao amanha as 15h", "amanha as 15h", "dateAndTime 2026-12-17 15:00"},
            {"medico depois de amanha", "depois de amanha", "date 2026-12-18 00:00"},
            {"festa 20 de marco", "20 de marco", "date 2027-03-20 00:00"},
            {"CENA MAÑANA", "MAÑANA", "date 2026-12-17 00:00"},
            {"clase el proximo lunes", "el proximo lunes", "date 2026-12-21 00:00"},
            {"LUNCH TOMORROW AT 3PM", "TOMORROW AT 3PM", "dateAndTime 2026-12-17 15:00"},
        });
}

// "03/04" is 4 March in American English and 3 April elsewhere; the first language that
// reads a date wins.
TEST(DateDetector, NumericDatesFollowTheLanguagesOrder) {
    // A language is passed over when its order gives no real date: with English before Portuguese,
    // "20/12" has no month 20, and Portuguese reads it as 20 December. Without a year the search
    // goes forward to one that has the day, so "29/02" lands in 2028. "29/02/2027" names its year
    // and gives nothing, and "31/02" exists in no year.
    struct OrderCase {
        QStringList languages;
        const char* input;
        const char* expected; // empty: no date
    } cases[] = {
        {{"en"}, "03/04", "2027-03-04 00:00"},
        {{"en-GB"}, "03/04", "2027-04-03 00:00"},
        {{"pt-BR"}, "03/04", "2027-04-03 00:00"},
        {{"es"}, "03/04", "2027-04-03 00:00"},
        {{"cs"}, "3.4.", "2027-04-03 00:00"},
        {{"cs"}, "3/4", "2027-04-03 00:00"},
        {{"en", "pt"}, "03/04", "2027-03-04 00:00"},
        {{"pt", "en"}, "03/04", "2027-04-03 00:00"},
        {{"en", "pt"}, "20/12", "2026-12-20 00:00"}, // no 20th month: Portuguese reads it
        {{"en"}, "12/20/26", "2026-12-20 00:00"},
        {{"pt"}, "20/12/26", "2026-12-20 00:00"},
        {{"pt"}, "16/12", "2026-12-16 00:00"}, // today is not past
        {{"pt"}, "29/02", "2028-02-29 00:00"}, // the next leap year
        {{"pt"}, "31/02", ""},
        {{"pt"}, "29/02/2027", ""},
        {{"en"}, "20/12", ""},
        {{"cs"}, "3.4", ""}, // a dotted date without its year keeps its last dot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " in " + c.languages.join(u',').toStdString());
        const DateDetector detector(c.languages);
        const auto matches = detector.matches(text(c.input), pragueReference(), prague());
        if (*c.expected == '\0') {
            EXPECT_TRUE(matches.empty());
            continue;
        }
        ASSERT_EQ(matches.size(), 1u);
        EXPECT_EQ(matches.front().kind, DateMatchKind::date);
        EXPECT_EQ(wall(prague(), *matches.front().date), text(c.expected));
    }
}

TEST(DateDetector, LeavesOrdinaryWordsAndNumbersAlone) {
    const DateDetector detector;
    const char* inputs[] = {
        "Call May about the budget", // a month name alone is no date
        "March review",
        "marching band",
        "march1",
        "Maybe later",
        "Sun tan",
        "Sat exam",
        "ne po st",         // Czech weekday abbreviations alone
        "Stůl pro 2 osoby", // "pro" is also Czech's short December
        "3 out of 4",       // "out" is also Portuguese's short October
        "as 3 opções",      // the article, not "às"
        "Room 16",
        "Budget 2026",
        "Score 3-5",
        "Release 2.5",
        "v2.5",
        "1/2/3/4",
        "10.20.30.40",
        "Tel 555-1234",
        "in 2 hours",
        "within 30 min",
        "za hodinu",
        "em 30 minutos",
        "daqui a 2 horas",
        "en 2 horas",
        "Desayuno por la mañana",
        "todayish",
        "Amanhãzinho",
        "",
        "   ",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        EXPECT_TRUE(detector.matches(text(input), pragueReference(), prague()).empty());
    }
}

// Prague moves its clocks forward on 29 March 2026 (02:00 → 03:00) and back on 25 October
// (03:00 → 02:00).
TEST(DateDetector, DaylightSavingDays) {
    // Hours count as elapsed time and days as calendar days. From 1 to 4 on the March day is 00:00
    // to 02:00 UTC, two hours, yet "1am for 3 hours" is still three. "for 2 days" ends at a
    // midnight, and as one of those days has 23 hours the length is 47. On the October day, 1 to 4
    // takes four hours, from 23:00 to 03:00 UTC.
    const DateDetector detector({QStringLiteral("en")});
    struct DstCase {
        int month;
        int day; // the reference day, 10:00; "tomorrow" is the change
        const char* input;
        Date start;
        double duration;
    } cases[] = {
        {3, 28, "tomorrow", utc(2026, 3, 28, 23, 0), 0},
        {3, 28, "tomorrow at 2:30", utc(2026, 3, 29, 1, 0), 0}, // skipped: the first valid time
        {3, 28, "tomorrow from 1 to 4", utc(2026, 3, 29, 0, 0), 2 * 3600.0},
        {3, 28, "tomorrow 1am for 3 hours", utc(2026, 3, 29, 0, 0), 3 * 3600.0},
        {3, 28, "tomorrow for 2 days", utc(2026, 3, 28, 23, 0), 47 * 3600.0},
        {3, 28, "from tomorrow to Monday", utc(2026, 3, 28, 23, 0), 47 * 3600.0},
        {10, 24, "tomorrow at 2:30", utc(2026, 10, 25, 0, 30), 0}, // repeated: the first
        {10, 24, "tomorrow from 1 to 4", utc(2026, 10, 24, 23, 0), 4 * 3600.0},
        {10, 24, "tomorrow", utc(2026, 10, 24, 22, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + " " + c.input);
        const Date reference = wallTime(prague(), 2026, c.month, c.day, 10, 0);
        const auto matches = detector.matches(text(c.input), reference, prague());
        ASSERT_EQ(matches.size(), 1u);
        EXPECT_EQ(matches.front().date, c.start);
        EXPECT_EQ(matches.front().duration, c.duration);
    }
}

// Text past the cap is not read, and no range reaches beyond it.
TEST(DateDetector, ReadsOnlyTheFirstTwoThousandUnits) {
    const DateDetector detector({QStringLiteral("en")});
    const qsizetype cap = DateDetector::maximumTextLength;
    // "tomorrow" takes 8 units, so it starts at cap - 8 and ends exactly at the cap. The x just
    // before it becomes a blank, since the word must not be glued to other letters.
    const QString fits = QString(cap - 8, u'x').replace(cap - 9, 1, u' ') + u"tomorrow";
    // The letters added here touch the word and would make it part of a longer one. It is still
    // found because the text ends at the cap for the detector.
    const auto found = detector.matches(fits + QString(5000, u'y'), pragueReference(), prague());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().range.location, cap - 8);
    EXPECT_EQ(found.front().range.end(), cap);

    // One unit further on, the last letter falls beyond the cap and what is left is no phrase.
    const QString cut = QString(cap - 7, u' ') + u"tomorrow";
    EXPECT_TRUE(detector.matches(cut, pragueReference(), prague()).empty());

    // A surrogate pair across the cap is dropped whole.
    const QString pair = QString(cap - 1, u' ') + text("😀 tomorrow");
    EXPECT_TRUE(detector.matches(pair, pragueReference(), prague()).empty());
}

TEST(DateDetector, NumbersTooLargeForACalendarGiveNothing) {
    const DateDetector detector;
    const char* inputs[] = {
        "99999999/12/2026",     "12/16/99999999", "16.12.99999999", "99999999-12-16",
        "for 99999999 hours",   "for 9999 days",  "99999999:00",    "15:00 GMT+99",
        "16 December 99999999", "25:00",          "13pm",           "12:60",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        for (const DateMatch& match : detector.matches(text(input), pragueReference(), prague())) {
            expectConsistent(match, text(input));
            // Whatever shorter phrase was read, no instant lies past the year 9999.
            if (match.date) {
                EXPECT_LT(*match.date, Date::distantFuture());
            }
            // 366 days, or 31,622,400 seconds, is the upper bound for a length here; "for 9999
            // days" is far past it and must be refused rather than shortened, as the last check
            // confirms.
            EXPECT_LE(match.duration, 366 * 86400.0);
        }
    }
    EXPECT_TRUE(detector.matches(text("16/12/99999999"), pragueReference(), prague()).empty());
    EXPECT_TRUE(detector.matches(text("for 9999 days"), pragueReference(), prague()).empty());
}

TEST(DateDetector, ReferenceDatesAtTheEdges) {
    const DateDetector detector({QStringLiteral("en")});
    const Calendar utcCalendar = gregorian("UTC");
    // Midday on the last day of the year 4000 still works as a reference: tomorrow is then the
    // start of 4001, which equals distantFuture. The size is asserted first because front() on an
    // empty result is undefined.
    const Date lastUsable = wallTime(utcCalendar, 4000, 12, 31, 12, 0);
    ASSERT_EQ(detector.matches(text("tomorrow"), lastUsable, utcCalendar).size(), 1u);
    EXPECT_EQ(detector.matches(text("tomorrow"), lastUsable, utcCalendar).front().date,
              Date::distantFuture());
    const Date farFuture = wallTime(utcCalendar, 9999, 12, 31, 12, 0);
    const Date nan = Date::fromSecondsSince1970(std::numeric_limits<double>::quiet_NaN());
    const Date infinite = Date::fromSecondsSince1970(std::numeric_limits<double>::infinity());
    // NaN compares false with every bound, so a plain test for being too large would let it
    // through; it has to be turned away like infinity and the year 9999.
    for (const Date reference : {farFuture, nan, infinite})
        EXPECT_TRUE(detector.matches(text("tomorrow"), reference, utcCalendar).empty());
    // The last year a date may name is 9999.
    const auto last = detector.matches(text("Dec 31, 9999"), lastUsable, utcCalendar);
    // The two limits differ: a reference in 9999 is refused, but a date written out in the text
    // may go that far when the reference itself is usable.
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last.front().date, wallTime(utcCalendar, 9999, 12, 31));
}

// Any text at all: no crash, and every range inside the text, in order, apart.
TEST(DateDetector, SurvivesGarbage) {
    const DateDetector detector;
    // A fixed seed gives the same inputs on each run with the same standard library, so a failure
    // can be repeated. The draws share one generator: adding or removing one changes the inputs
    // that follow.
    std::mt19937 random(20261216);
    // Holds single halves of surrogate pairs and a combining accent, so an input can be invalid
    // UTF-16 or begin with an accent that has no letter. The digits, separators and letters can
    // form times and dates by chance.
    const char16_t alphabet[] = {u'0', u'1',      u'2',   u'9',   u':',   u'.',      u'/',
                                 u'-', u' ',      u'h',   u'p',   u'm',   u'a',      u'z',
                                 u'í', u'\n',     0xD83D, 0xDE00, 0xDC00, u'\u0301', u'@',
                                 u'+', u'\u2013', u',',   u'º'};
    const std::vector<QString> words = {text("tomorrow"), text("zítra"), text("às"), text("from"),
                                        text("to"),       text("de"),    text("od"), text("for"),
                                        text("all day"),  text("Dec")};
    std::uniform_int_distribution<std::size_t> letter(0, std::size(alphabet) - 1);
    std::uniform_int_distribution<std::size_t> word(0, words.size() - 1);
    std::uniform_int_distribution<int> length(0, 120);
    std::uniform_int_distribution<int> coin(0, 3);
    for (int round = 0; round < 400; ++round) {
        QString input;
        // The length is drawn once and counts pieces, not units. About one piece in four is a
        // whole word, as random letters alone would hardly ever spell one.
        for (int index = length(random); index > 0; --index) {
            if (coin(random) == 0)
                input += words[word(random)];
            else
                input += QChar(alphabet[letter(random)]);
        }
        const auto matches = detector.matches(input, pragueReference(), prague());
        for (std::size_t index = 0; index < matches.size(); ++index) {
            expectConsistent(matches[index], input);
            if (index > 0) {
                ASSERT_GE(matches[index].range.location, matches[index - 1].range.end())
                    << input.toStdString();
            }
        }
    }
}

// Languages with no table of ours still get ICU's names: German here.
TEST(DateDetector, OtherLanguagesUseIcusNames) {
    // Numeric dates put the day first here as well, and the closing dot of "20.12." is part of the
    // match. "nächsten Freitag" is the coming Friday, the 18th, as "next Fri." is in English.
    const DateDetector detector({QStringLiteral("de")});
    expectSingleMatches(
        detector, prague(), pragueReference(),
        {
            {"Treffen morgen", "morgen", "date 2026-12-17 00:00"},
            {"Treffen übermorgen", "übermorgen", "date 2026-12-18 00:00"},
            {"Treffen nächsten Freitag", "nächsten Freitag", "date 2026-12-18 00:00"},
            {"Treffen 20. Dezember", "20. Dezember", "date 2026-12-20 00:00"},
            {"Treffen 20.12.", "20.12.", "date 2026-12-20 00:00"},
            {"Treffen 15:30", "15:30", "time 2026-12-16 15:30"},
        });
}

TEST(DateDetector, DefaultLanguagesPutTheUsersFirst) {
    // Fixes the locale variables so that the machine's own settings cannot change the result. The
    // object must stay alive through the checks below, because detectors built without languages
    // take the same defaults.
    const orvo::test::ScopedEnvironment environment({{"LANGUAGE", "de:pt_BR"},
                                                     {"LC_ALL", nullptr},
                                                     {"LC_MESSAGES", nullptr},
                                                     {"LANG", "de_DE.UTF-8"}});
    // German and Brazilian Portuguese lead in the order of LANGUAGE, with the underscore turned
    // into a hyphen; the built-in languages follow. LANG adds no second German entry.
    const QStringList expected = {QStringLiteral("de"), QStringLiteral("pt-BR"),
                                  QStringLiteral("en"), QStringLiteral("cs"), QStringLiteral("es")};
    EXPECT_EQ(DateDetector::defaultLanguages(), expected);
    EXPECT_EQ(DateDetector().languages(), expected);
    // An empty list means the same as giving none, and not a detector without languages.
    EXPECT_EQ(DateDetector(QStringList{}).languages(), expected);
    // One tag per language: the first one says the region.
    EXPECT_EQ(DateDetector({QStringLiteral("en-GB"), QStringLiteral("en")}).languages(),
              QStringList{QStringLiteral("en-GB")});
}

// Title parsing runs on worker threads; each language's words are built on first use, which
// several threads may ask for at once.
TEST(DateDetector, DetectsFromSeveralThreadsAtOnce) {
    const QString input = text("domani alle 15:00, demain 10h-11h, tomorrow at 3pm");
    // No other test here names Italian or French, so their first use is likely to fall inside the
    // threads and not in an earlier test.
    const QStringList languages = {QStringLiteral("it"), QStringLiteral("fr"),
                                   QStringLiteral("en")};
    // Sized before the threads start and not resized afterwards, so each thread can hold a
    // reference to its own element and write there without a lock.
    std::vector<std::vector<DateMatch>> found(4);
    std::vector<std::thread> threads;
    for (auto& matches : found) {
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round)
                matches = DateDetector(languages).matches(input, pragueReference(), prague());
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Comes after the threads have ended: run before them, it would build the words on this thread
    // and leave no first use for the others to meet in.
    const auto expected = DateDetector(languages).matches(input, pragueReference(), prague());
    // Without this count, the comparisons below would also pass if nothing were found anywhere.
    EXPECT_EQ(expected.size(), 4u);
    for (const auto& matches : found)
        EXPECT_EQ(matches, expected);
}

} // namespace
