/*
 * Checks how Portuguese event titles are read, first as the parser's raw readings and then through
 * two later stages. The tables of titles go through read() to the parser, and expectReadings
 * compares each result with the phrases and values in its row. Later tests send whole lines to
 * EventTitleParser, which yields one cleaned title with its fields, and to QuickEntryResolver,
 * which turns a line into a start and an end. A raw reading can still be dropped further on: 31
 * February is read by the parser but leaves the front's result without a date. Expectations rest
 * on one fixed moment in São Paulo unless a case brings its own.
 */
#include "RoridoDizi/QuickEntry/PortugueseEventTitleParser.h"

#include "RoridoDizi/QuickEntry/EventTitleParser.h"
#include "RoridoDizi/QuickEntry/PortugueseTitleDates.h"
#include "RoridoDizi/QuickEntry/QuickEntryResolver.h"
#include "tests/RoridoDizi/QuickEntry/TitleReadingExpectations.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::TextRange;
using orvo::test::at;
using orvo::test::between;
using orvo::test::days;
using orvo::test::gregorian;
using orvo::test::on;
using orvo::test::rangeOf;
using orvo::test::TitleCase;
using orvo::test::wallTime;
using orvo::test::weekday;

namespace {

// Saturday 3 November 2018, the eve of São Paulo's last change to summer time: its clocks
// went from midnight straight to 01:00 on Sunday 4 November.
const Calendar calendar = gregorian("America/Sao_Paulo", "pt_BR");
// Fixed, so that relative phrases have one right answer. Both the day and the hour matter: "dia 3"
// is still today, "dia 2" has already gone to December, and "em 30 min" starts at 14:50.
const Date now = wallTime(calendar, 2018, 11, 3, 14, 20);

using Unit = EventTitleDurationUnit;
using Occurrence = EventTitleWeekdayOccurrence;

// Asks the Portuguese parser alone, without the front that picks the opening word. With the
// default firstWord no word is marked as the opening one, so "Sexta reunião do conselho" yields a
// weekday here, and yields none once the range of "Sexta" is passed. A test that depends on
// another day passes its own referenceDate.
EventTitleInstructions read(const QString& title, std::span<const TextRange> excluding = {},
                            std::optional<TextRange> firstWord = std::nullopt,
                            Date referenceDate = now) {
    return PortugueseEventTitleParser::shared().instructions(title, calendar, referenceDate,
                                                             excluding, firstWord);
}

// Runs a table of titles with no excluded stretches and no first word, at the fixed moment. A row
// written with {} names no expected phrase, which is how the tables state that a title holds
// nothing to read.
void expectReadings(std::span<const TitleCase> cases) {
    for (const TitleCase& c : cases) {
        // The literals are UTF-8 and full of accented letters, so they are decoded before parsing.
        // The same QString goes to the parser and to the check, which keeps ranges and phrases in
        // one set of positions.
        const QString title = QString::fromUtf8(c.title);
        orvo::test::expectReading(read(title), title, c.expected);
    }
}

TEST(PortugueseEventTitleParser, RelativeDays) {
    // Offsets count days from the reference date, and a week becomes seven of them. The two long
    // numbers mark the limit of a 64-bit amount: 99999999999 fits and is passed on as it is, while
    // twenty nines exceed 9223372036854775807 and the phrase yields nothing. One week is read but
    // "2 semanas" is not. The last row guards word boundaries, since "Hojeemdia" only begins with
    // "hoje".
    const TitleCase cases[] = {
        {"Reunião hoje", {.dates = {{"hoje", days(0)}}}},
        {"Reunião amanhã", {.dates = {{"amanhã", days(1)}}}},
        {"Reunião amanha", {.dates = {{"amanha", days(1)}}}},
        {"Reunião AMANHÃ", {.dates = {{"AMANHÃ", days(1)}}}},
        {"Relatório ontem", {.dates = {{"ontem", days(-1)}}}},
        // The "amanhã" inside the longer phrase is not read again.
        {"Viagem depois de amanhã", {.dates = {{"depois de amanhã", days(2)}}}},
        {"Viagem em 3 dias", {.dates = {{"em 3 dias", days(3)}}}},
        {"Viagem daqui a 3 dias", {.dates = {{"daqui a 3 dias", days(3)}}}},
        {"Viagem em 1 dia", {.dates = {{"em 1 dia", days(1)}}}},
        {"Viagem em uma semana", {.dates = {{"em uma semana", days(7)}}}},
        {"Viagem daqui a 1 semana", {.dates = {{"daqui a 1 semana", days(7)}}}},
        {"Viagem em 99999999999 dias", {.dates = {{"em 99999999999 dias", days(99999999999)}}}},
        {"Viagem em 99999999999999999999 dias", {}},
        {"Viagem em 2 semanas", {}},
        {"Hojeemdia amanhãzinho", {}},
    };
    expectReadings(cases);
}

TEST(PortugueseEventTitleParser, NamedAndNumericDates) {
    // The helper on() takes the month first, so "5/11" is on(11, 5). A date typed without a year
    // is reported without one, and choosing the year is left to later code. The day is checked
    // against 31 but not against its month, which is why "31 de fevereiro" is read and "32 de
    // março" is not. Month names may lack the cedilla or be shortened, as in "7 set.", yet "marte"
    // is not taken for "março".
    const TitleCase cases[] = {
        {"Reunião 15 de março", {.dates = {{"15 de março", on(3, 15)}}}},
        {"Reunião 15 de marco", {.dates = {{"15 de marco", on(3, 15)}}}},
        {"Reunião no dia 15 de março de 2026",
         {.dates = {{"no dia 15 de março de 2026", on(3, 15, 2026)}}}},
        {"Reunião dia 5 dezembro 2019", {.dates = {{"dia 5 dezembro 2019", on(12, 5, 2019)}}}},
        {"Reunião 7 set.", {.dates = {{"7 set.", on(9, 7)}}}},
        // Days a month does not have are the front's to drop.
        {"Prazo dia 31 de fevereiro", {.dates = {{"dia 31 de fevereiro", on(2, 31)}}}},
        {"Prazo 32 de março", {}},
        {"Prazo 15 de marte", {}},
        // Day before month, as Brazil writes dates.
        {"Entrega 5/11", {.dates = {{"5/11", on(11, 5)}}}},
        {"Entrega 5/11/2019", {.dates = {{"5/11/2019", on(11, 5, 2019)}}}},
        {"Entrega amanhã 5/11", {.dates = {{"amanhã", days(1)}, {"5/11", on(11, 5)}}}},
    };
    expectReadings(cases);
}

// Brazilian streets are often named after dates; a date right after a street word is part of
// the address, wherever the street word stands.
TEST(PortugueseEventTitleParser, DatesNamingStreetsAreNotDays) {
    // The rows vary case, abbreviation, the full stop and the run of spaces or tabs between street
    // word and date, and the guard must hold through each variation. Matching on bare letters
    // would go wrong: "Cruas" contains "rua" and "Atravessa" contains "travessa", and the dates
    // after them must still be read.
    const TitleCase cases[] = {
        {"Entrega na Rua 15 de Novembro", {}},
        {"Desfile na Av. 7 de Setembro", {}},
        {"Desfile na av 7 de setembro", {}},
        {"Desfile na Avenida 9 de Julho", {}},
        {"Compras na rua 25 de março", {}},
        {"Compras na Rua   25 de Março", {}},
        {"Compras R. 25 de Março", {}},
        {"Encontro na Praça 15 de Novembro", {}},
        {"Encontro na Pça. 15 de Novembro", {}},
        {"Obras Rodovia 9 de Julho", {}},
        {"Bar na Travessa 7 de Abril", {}},
        {"Desfile na Rua\t \t 7 de Setembro", {}},
        {"Rua 25 de Março", {}},
        // The guard takes only the named date; the rest of the title is read as usual.
        {"Compras Rua 25 de Março amanhã às 10h",
         {.dates = {{"amanhã", days(1)}}, .times = {{"às 10h", at(10)}}}},
        {"Entrega 15 de novembro na rua", {.dates = {{"15 de novembro", on(11, 15)}}}},
        // A street word must be a word of its own and end right before the date.
        {"Cruas 15 de novembro", {.dates = {{"15 de novembro", on(11, 15)}}}},
        {"Rua Augusta 15 de novembro", {.dates = {{"15 de novembro", on(11, 15)}}}},
        {"Atravessa 7 de abril", {.dates = {{"7 de abril", on(4, 7)}}}},
        {"Supercruas 15 de novembro", {.dates = {{"15 de novembro", on(11, 15)}}}},
    };
    expectReadings(cases);
}

TEST(PortugueseEventTitleParser, DaysOfTheMonthComeNext) {
    // A lone day number is settled to a full date with a year, unlike "15 de março", which stays
    // open. Counting from 3 November 2018, day 15 is still ahead in this month, day 3 is today and
    // counts, and day 2 has passed and becomes 2 December. Numbers outside 1 to 31 yield nothing.
    const TitleCase cases[] = {
        {"Aluguel no dia 15", {.dates = {{"no dia 15", on(11, 15, 2018)}}}},
        {"Aluguel dia 3", {.dates = {{"dia 3", on(11, 3, 2018)}}}},
        {"Aluguel dia 2", {.dates = {{"dia 2", on(12, 2, 2018)}}}},
        // November has no 31st.
        {"Aluguel dia 31", {.dates = {{"dia 31", on(12, 31, 2018)}}}},
        {"Aluguel dia 0", {}},
        {"Aluguel dia 32", {}},
        // An hour, a numeric date or a time right after the number is not a day of the month.
        {"Ligar dia 15h", {.times = {{"15h", at(15)}}}},
        {"Entrega dia 15/03", {.dates = {{"15/03", on(3, 15)}}}},
        {"Entrega dia 15.", {}},
    };
    expectReadings(cases);

    // These cases move the reference date, because the fixed moment cannot show a month being
    // skipped or a year turning. From 31 January 2019, "dia 30" has passed in January and February
    // has 28 days, so the answer is 30 March. From 31 December 2019, "dia 1" becomes 1 January
    // 2020.
    struct Case {
        // The moment the title is taken to be typed. One case uses 23:59 on the 15th, so a day
        // named today must count until its very last minute.
        Date typedOn;
        const char* title;
        // Written as month, day, year, so {3, 15, 2026} is 15 March.
        EventTitleNumericDate date;
    } onOtherDays[] = {
        {wallTime(calendar, 2026, 3, 10, 9), "Aluguel no dia 15", {3, 15, 2026}},
        {wallTime(calendar, 2026, 3, 20, 9), "Aluguel no dia 15", {4, 15, 2026}},
        {wallTime(calendar, 2026, 3, 15, 23, 59), "Aluguel no dia 15", {3, 15, 2026}},
        {wallTime(calendar, 2019, 1, 31, 9), "Aluguel dia 30", {3, 30, 2019}},
        {wallTime(calendar, 2019, 12, 31, 9), "Aluguel dia 1", {1, 1, 2020}},
        // The day the clocks skipped midnight still starts, at 01:00.
        {wallTime(calendar, 2018, 11, 4, 10), "Aluguel dia 4", {11, 4, 2018}},
    };
    for (const Case& c : onOtherDays) {
        const QString title = QString::fromUtf8(c.title);
        const EventTitleInstructions found = read(title, {}, std::nullopt, c.typedOn);
        // Stops the test before dates[0] is touched, as indexing an empty vector is undefined. A
        // failure here also leaves the remaining cases unchecked.
        ASSERT_EQ(found.dates.size(), 1u) << c.title;
        // Only the numeric date is compared here; the phrase range was covered by the table above.
        EXPECT_EQ(found.dates[0].info.numericDate, c.date) << c.title;
    }
}

TEST(PortugueseEventTitleParser, NextDateOfADay) {
    // Asks the date search directly, without any title text. The 4th is the day with no midnight,
    // so a search that insisted on finding 00:00 would pass over it and answer December.
    EXPECT_EQ(PortugueseTitleDates::nextDate(4, now, calendar),
              (EventTitleNumericDate{11, 4, 2018}));
    // Today is a valid answer even though its midnight lies more than fourteen hours before the
    // reference moment. The comparison has to be between days, not instants.
    EXPECT_EQ(PortugueseTitleDates::nextDate(3, now, calendar),
              (EventTitleNumericDate{11, 3, 2018}));
    // A number no month can hold gives no date, rather than being clamped to 1 or 31 or sending
    // the search on without end.
    EXPECT_EQ(PortugueseTitleDates::nextDate(0, now, calendar), std::nullopt);
    EXPECT_EQ(PortugueseTitleDates::nextDate(32, now, calendar), std::nullopt);
    EXPECT_EQ(PortugueseTitleDates::nextDate(-1, now, calendar), std::nullopt);
    // From 1 February, a 31st is found in March; from 1 June, in July.
    const Date february = wallTime(calendar, 2019, 2, 1, 12);
    EXPECT_EQ(PortugueseTitleDates::nextDate(31, february, calendar),
              (EventTitleNumericDate{3, 31, 2019}));
    // 2019 is not a leap year, so a 29th asked for on 1 February lands in March. The month's
    // length must come from the year in question.
    EXPECT_EQ(PortugueseTitleDates::nextDate(29, february, calendar),
              (EventTitleNumericDate{3, 29, 2019}));
}

TEST(PortugueseEventTitleParser, Weekdays) {
    // Weekdays are numbered from Sunday as 1 to Saturday as 7, so "segunda" is 2 and "sexta" is 6.
    // The lead word picks the occurrence: "na", "no", "nesta", "nessa" or no lead at all means the
    // nearest such day, while "próxima" and "próximo" mean the following one. Accents, case and
    // "-feira" do not change the day. The accepted misspelling follows a lead word, while a bare
    // "sextas" and the hyphenated "pré-sexta" are left alone.
    const TitleCase cases[] = {
        {"Almoço na sexta", {.dates = {{"na sexta", weekday(6, Occurrence::nearest)}}}},
        {"Almoço na sexta-feira", {.dates = {{"na sexta-feira", weekday(6, Occurrence::nearest)}}}},
        {"Almoço próxima sexta-feira",
         {.dates = {{"próxima sexta-feira", weekday(6, Occurrence::following)}}}},
        {"Almoço Próximo Sábado", {.dates = {{"Próximo Sábado", weekday(7, Occurrence::following)}}}},
        {"Almoço proximo domingo", {.dates = {{"proximo domingo", weekday(1, Occurrence::following)}}}},
        {"Reunião nesta terça", {.dates = {{"nesta terça", weekday(3, Occurrence::nearest)}}}},
        {"Reunião nessa quarta", {.dates = {{"nessa quarta", weekday(4, Occurrence::nearest)}}}},
        {"Reunião no sabado", {.dates = {{"no sabado", weekday(7, Occurrence::nearest)}}}},
        // One typing error in a weekday name is forgiven.
        {"Reunião na sxta", {.dates = {{"na sxta", weekday(6, Occurrence::nearest)}}}},
        // The bare name inside a led weekday is not read again.
        {"Reunião próxima segunda", {.dates = {{"próxima segunda", weekday(2, Occurrence::following)}}}},
        {"Almoço sexta", {.dates = {{"sexta", weekday(6, Occurrence::nearest)}}}},
        {"Reunião quinta-feira", {.dates = {{"quinta-feira", weekday(5, Occurrence::nearest)}}}},
        {"Reunião Terça-Feira", {.dates = {{"Terça-Feira", weekday(3, Occurrence::nearest)}}}},
        {"Reunião na sala", {}},
        {"Reunião sextas", {}},
        {"Reunião pré-sexta", {}},
        // A lead word before another gives way to it, and its stretch goes with the date.
        {"Reunião na próxima sexta",
         {.dates = {{"na próxima sexta", weekday(6, Occurrence::following)}}}},
        // Ordinary words a letter away from a weekday name stay words.
        {"Churrasco no quintal", {}},
        {"Plantar árvores na terra", {}},
        {"Festa no quinto andar", {}},
        {"Dormir no quarto", {}},
        {"Aula no segundo andar", {}},
        {"Descanso na sesta", {}},
    };
    expectReadings(cases);
}

// "Sexta" opens many titles as an ordinal ("the sixth meeting"); the first word never names
// a bare weekday, while the same word later in the title does.
TEST(PortugueseEventTitleParser, TheFirstWordIsNoBareWeekday) {
    // The same title is read twice, with and without its first word marked.
    const QString title = QStringLiteral("Sexta reunião do conselho");
    const TextRange firstWord = rangeOf(title, QStringLiteral("Sexta"));
    EXPECT_TRUE(read(title, {}, firstWord).dates.empty());
    // Without the mark the weekday is found. This shows that the empty result above comes from the
    // first-word rule and not from a failure to recognise "Sexta".
    EXPECT_EQ(read(title).dates.size(), 1u);

    // Here the marked word and the weekday are different words. Passing a first word must block
    // only that stretch and must not switch off bare weekdays for the whole title.
    const QString later = QStringLiteral("Conselho sexta");
    const EventTitleInstructions found =
        read(later, {}, rangeOf(later, QStringLiteral("Conselho")));
    ASSERT_EQ(found.dates.size(), 1u);
    EXPECT_EQ(found.dates[0].info.weekday, (EventTitleWeekday{6, Occurrence::nearest}));
}

TEST(PortugueseEventTitleParser, ClockTimesAndRanges) {
    // An hour needs a mark to count: "h", "hs", "horas", minutes after a colon, or a lead such as
    // "às". A range is one reading with both ends, and its second hour may go unmarked, as in
    // "14:30 - 16". The ends are not put in order here, so "14 horas até meio-dia" stays 14:00 to
    // 12:00. If an end is impossible the whole range is dropped: "das 9 às 25" does not fall back
    // to 09:00.
    const TitleCase cases[] = {
        {"Almoço amanhã às 13h", {.dates = {{"amanhã", days(1)}}, .times = {{"às 13h", at(13)}}}},
        {"Ligar 9h30", {.times = {{"9h30", at(9, 30)}}}},
        {"Ligar às 9", {.times = {{"às 9", at(9)}}}},
        {"Ligar às 9:30h", {.times = {{"às 9:30h", at(9, 30)}}}},
        {"Ligar as 15 horas", {.times = {{"as 15 horas", at(15)}}}},
        {"Ligar às 15hs", {.times = {{"às 15hs", at(15)}}}},
        // The 24-hour clock only: a part of the day does not move the hour.
        {"Ligar às 3 da tarde", {.times = {{"às 3", at(3)}}}},
        {"Ligar às 25h", {}},
        {"Ligar às 7:60", {}},
        {"Aula das 9h às 10h30", {.times = {{"das 9h às 10h30", between({9, 0}, {10, 30})}}}},
        {"Aula de 9 até 11", {.times = {{"de 9 até 11", between({9, 0}, {11, 0})}}}},
        {"Aula 14h-15h", {.times = {{"14h-15h", between({14, 0}, {15, 0})}}}},
        {"Aula 14h–15h", {.times = {{"14h–15h", between({14, 0}, {15, 0})}}}},
        {"Aula 14h às 16h", {.times = {{"14h às 16h", between({14, 0}, {16, 0})}}}},
        {"Aula 14:30 - 16", {.times = {{"14:30 - 16", between({14, 30}, {16, 0})}}}},
        {"Aula 14 horas até meio-dia",
         {.times = {{"14 horas até meio-dia", between({14, 0}, {12, 0})}}}},
        {"Aula das 9 às 25", {}},
        // A range starts with a marked hour: a plain number before a dash is no hour.
        {"Sala 12 - 14h", {.times = {{"14h", at(14)}}}},
        {"Almoço ao meio-dia", {.times = {{"ao meio-dia", at(12)}}}},
        {"Almoço ao meio dia", {.times = {{"ao meio dia", at(12)}}}},
        {"Festa à meia-noite", {.times = {{"à meia-noite", at(0)}}}},
    };
    expectReadings(cases);
}

TEST(PortugueseEventTitleParser, PartsOfTheDay) {
    // Each part of the day stands for a set hour: morning 9, afternoon 15, evening 19. In "amanhã
    // de manhã" the day and the part must be told apart although "amanhã" ends in the letters of
    // "manhã", and the same holds without accents. When an exact time stands apart from the part
    // of the day, as in the last row, both are listed and the exact one comes first.
    const TitleCase cases[] = {
        {"Jantar hoje à noite", {.dates = {{"hoje", days(0)}}, .times = {{"à noite", at(19)}}}},
        {"Corrida amanhã de manhã", {.dates = {{"amanhã", days(1)}}, .times = {{"de manhã", at(9)}}}},
        {"Corrida amanha de manha", {.dates = {{"amanha", days(1)}}, .times = {{"de manha", at(9)}}}},
        {"Corrida de manhã", {.times = {{"de manhã", at(9)}}}},
        {"Estudar pela tarde", {.times = {{"pela tarde", at(15)}}}},
        {"Cinema à noite", {.times = {{"à noite", at(19)}}}},
        // A part of the day alone gives way to any other time in the title.
        {"Corrida às 8h de manhã", {.times = {{"às 8h", at(8)}}}},
        {"Corrida amanhã de manhã às 7h",
         {.dates = {{"amanhã", days(1)}}, .times = {{"às 7h", at(7)}, {"de manhã", at(9)}}}},
    };
    expectReadings(cases);
}

TEST(PortugueseEventTitleParser, RelativeStartsDurationsAndAllDay) {
    // After "em" or "daqui a" the unit decides the kind of reading: minutes and hours give a start
    // relative to now, while days give a date. After "por" or "durante" the amount is a length,
    // and days and weeks are allowed as well. Zero amounts yield nothing. Nine quintillion weeks
    // still fits in 64 bits, so it is read as typed, and code that turns it into days or seconds
    // has to guard against overflow.
    const TitleCase cases[] = {
        {"Ligar daqui a 20 minutos", {.starts = {{"daqui a 20 minutos", {20, Unit::minute}}}}},
        {"Ligar em 20 min", {.starts = {{"em 20 min", {20, Unit::minute}}}}},
        {"Ligar em 20min", {.starts = {{"em 20min", {20, Unit::minute}}}}},
        {"Ligar em 2 horas", {.starts = {{"em 2 horas", {2, Unit::hour}}}}},
        {"Ligar em 0 min", {}},
        {"Ligar em 99999999999999999999 min", {}},
        {"Ligar em 3 dias", {.dates = {{"em 3 dias", days(3)}}}},
        {"Reunião por 2 horas", {.durations = {{"por 2 horas", {2, Unit::hour}}}}},
        {"Reunião durante 90 minutos", {.durations = {{"durante 90 minutos", {90, Unit::minute}}}}},
        {"Férias durante 3 dias", {.durations = {{"durante 3 dias", {3, Unit::day}}}}},
        {"Férias por 1 semana", {.durations = {{"por 1 semana", {1, Unit::week}}}}},
        {"Reunião por 0 minutos", {}},
        {"Reunião por 9000000000000000000 semanas",
         {.durations = {{"por 9000000000000000000 semanas", {9000000000000000000, Unit::week}}}}},
        {"Congresso o dia todo", {.allDay = {"o dia todo"}}},
        {"Congresso dia inteiro", {.allDay = {"dia inteiro"}}},
        {"Congresso Dia Todo", {.allDay = {"Dia Todo"}}},
        {"Almoço amanhã às 13h por 1 hora",
         {.dates = {{"amanhã", days(1)}},
          .times = {{"às 13h", at(13)}},
          .durations = {{"por 1 hora", {1, Unit::hour}}}}},
    };
    expectReadings(cases);
}

// An hour written as "2h" after "por", "durante", "em" or "daqui a" is an amount of time:
// reading it as two in the morning as well would put the event at 02:00.
TEST(PortugueseEventTitleParser, HoursAfterAnAmountWordAreNoClockTime) {
    // In the last row the two hours are told apart by the word before them: "15h" has no amount
    // word and stays a clock time, while "2h" after "por" is only a length.
    const TitleCase cases[] = {
        {"Reunião por 2h", {.durations = {{"por 2h", {2, Unit::hour}}}}},
        {"Reunião durante 2h", {.durations = {{"durante 2h", {2, Unit::hour}}}}},
        {"Ligar em 2h", {.starts = {{"em 2h", {2, Unit::hour}}}}},
        {"Ligar daqui a 2h", {.starts = {{"daqui a 2h", {2, Unit::hour}}}}},
        {"Reunião 15h por 2h",
         {.times = {{"15h", at(15)}}, .durations = {{"por 2h", {2, Unit::hour}}}}},
    };
    expectReadings(cases);
}

TEST(PortugueseEventTitleParser, ExcludedStretchesYieldNothing) {
    // One title that holds each kind of reading, with two dates, so a single call can show that
    // exclusion applies to all of them.
    const QString title =
        QStringLiteral("Amanhã o dia todo na sexta às 10h em 30 min por 2 horas");
    // The baseline. Without these counts, the empty lists further down could just as well come
    // from a title that was never readable.
    const EventTitleInstructions whole = read(title);
    EXPECT_EQ(whole.dates.size(), 2u);
    EXPECT_EQ(whole.times.size(), 1u);
    EXPECT_EQ(whole.relativeStarts.size(), 1u);
    EXPECT_EQ(whole.durations.size(), 1u);
    EXPECT_EQ(whole.allDayRanges.size(), 1u);

    const std::vector<TextRange> excluding = {rangeOf(title, QStringLiteral("Amanhã")),
                                              rangeOf(title, QStringLiteral("todo")),
                                              rangeOf(title, QStringLiteral("sexta")),
                                              rangeOf(title, QStringLiteral("10h")),
                                              rangeOf(title, QStringLiteral("30")),
                                              rangeOf(title, QStringLiteral("horas"))};
    const EventTitleInstructions found = read(title, excluding);
    EXPECT_TRUE(found.dates.empty());
    EXPECT_TRUE(found.times.empty());
    EXPECT_TRUE(found.relativeStarts.empty());
    EXPECT_TRUE(found.durations.empty());
    EXPECT_TRUE(found.allDayRanges.empty());

    // An empty title has no words and no ranges, and must come back as five empty lists.
    const EventTitleInstructions empty = read(QString());
    EXPECT_TRUE(empty.dates.empty());
    EXPECT_TRUE(empty.times.empty());
    EXPECT_TRUE(empty.relativeStarts.empty());
    EXPECT_TRUE(empty.durations.empty());
    EXPECT_TRUE(empty.allDayRanges.empty());
}

// parseTime takes text that is nothing but a time, so the whole string has to match: "9h30h30"
// starts with a valid time and is still refused. Hours past the clock, minutes of 60 and an empty
// string give nullopt. Noon and midnight are known by name, with a hyphen or a space and in either
// case.
TEST(PortugueseEventTitleParser, ParseTime) {
    struct Case {
        const char* typed;
        std::optional<EventTitleTime> time;
    } cases[] = {
        {"15h", EventTitleTime{15, 0}},       {"15 horas", EventTitleTime{15, 0}},
        {"1 hora", EventTitleTime{1, 0}},     {"9h30", EventTitleTime{9, 30}},
        {"9:30h", EventTitleTime{9, 30}},     {"9:30", EventTitleTime{9, 30}},
        {"0h", EventTitleTime{0, 0}},         {"meio-dia", EventTitleTime{12, 0}},
        {"Meio Dia", EventTitleTime{12, 0}},  {"meia-noite", EventTitleTime{0, 0}},
        {"25h", std::nullopt},                {"9h60", std::nullopt},
        {"", std::nullopt},                   {"9h30h30", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortugueseEventTitleParser::parseTime(QString::fromUtf8(c.typed)), c.time)
            << c.typed;
}

// Typed lines at the fixed moment, through the front: the first word is never read.
TEST(PortugueseEventTitleParser, TypedTitlesThroughTheFront) {
    // Rows may stop early. Members left out become empty optionals and isAllDay stays false, so a
    // row with only two strings states that nothing was read and the title came back untouched.
    struct Case {
        const char* title;
        // The title after the phrases that were read have been taken out, together with the spaces
        // they leave behind: "Almoço amanhã às 13h por 1 hora" becomes "Almoço".
        const char* cleaned;
        // The day can arrive in one of three forms: an offset from today, a calendar date or a
        // weekday. No row here expects more than one of them.
        std::optional<std::int64_t> dayOffset;
        std::optional<EventTitleNumericDate> date;
        std::optional<EventTitleWeekday> weekday;
        std::optional<EventTitleTime> time;
        std::optional<EventTitleTime> endTime;
        std::optional<EventTitleDuration> duration;
        bool isAllDay = false;
    } cases[] = {
        {"Almoço amanhã às 13h por 1 hora", "Almoço", 1, {}, {}, EventTitleTime{13, 0}, {},
         EventTitleDuration{1, Unit::hour}},
        {"Aula das 9h às 10h30 na segunda", "Aula", {}, {}, EventTitleWeekday{2, Occurrence::nearest},
         EventTitleTime{9, 0}, EventTitleTime{10, 30}},
        {"Plantão dia 4 o dia todo", "Plantão", {}, EventTitleNumericDate{11, 4, 2018}, {}, {}, {},
         {}, true},
        {"Entrega na Rua 25 de Março", "Entrega na Rua 25 de Março"},
        // The first word is the title's: these stay unread.
        {"Amanhã reunião", "Amanhã reunião"},
        {"Sexta reunião do conselho", "Sexta reunião do conselho"},
        // Only the lead word is the first word here; the weekday name after it is read bare.
        {"Na sexta almoço", "Na almoço", {}, {}, EventTitleWeekday{6, Occurrence::nearest}},
        // No 31 February: the day is dropped, and the words stay in the title.
        {"Prazo 31 de fevereiro", "Prazo 31 de fevereiro"},
        {"Reunião na próxima sexta às 10h", "Reunião", {}, {},
         EventTitleWeekday{6, Occurrence::following}, EventTitleTime{10, 0}},
        {"Churrasco no quintal", "Churrasco no quintal"},
        {"Plantar árvores na terra", "Plantar árvores na terra"},
    };
    for (const Case& c : cases) {
        // The language is named outright, so these results do not depend on any detection of the
        // language.
        const EventTitleParseResult result = EventTitleParser::parseSynchronously(
            QString::fromUtf8(c.title), calendar, now, EventTitleParserLanguage::portuguese);
        EXPECT_EQ(result.cleanedTitle, QString::fromUtf8(c.cleaned)) << c.title;
        EXPECT_EQ(result.dayOffset, c.dayOffset) << c.title;
        // For "31 de fevereiro" this must be empty, although the parser alone does report that
        // date. The check on the month's real length happens between the two.
        EXPECT_EQ(result.numericDate, c.date) << c.title;
        EXPECT_EQ(result.weekday, c.weekday) << c.title;
        EXPECT_EQ(result.time, c.time) << c.title;
        // A range is split here: "das 9h às 10h30" gives 09:00 as the time and 10:30 as the end,
        // and the duration stays empty.
        EXPECT_EQ(result.endTime, c.endTime) << c.title;
        EXPECT_EQ(result.duration, c.duration) << c.title;
        EXPECT_EQ(result.isAllDay, c.isAllDay) << c.title;
    }
}

// The year comes last and defaults to 2018, so the rows can give month and day first. With no hour
// it asks for midnight, which does not exist on 4 November; rows that start at the opening of that
// day therefore say 01:00 themselves.
Date inSaoPaulo(int month, int day, int hour = 0, int minute = 0, int year = 2018) {
    return wallTime(calendar, year, month, day, hour, minute);
}

// Whole quick-entry lines across the change to summer time: midnight of 4 November does not
// exist in São Paulo, so a start then moves on to 01:00.
TEST(PortugueseEventTitleParser, QuickEntryAcrossTheChangeOfClocks) {
    // In the midnight row the end follows the moved start: 01:00 plus the default hour is 02:00.
    // "Das 22h às 6h" ends on the next day because 6 comes before 22. An all-day event of two days
    // ends at the start of its second day, 5 November at 00:00, and not at the end of it.
    struct Case {
        const char* line;
        const char* title;
        Date start;
        Date end;
        bool isAllDay;
    } cases[] = {
        {"Almoço amanhã às 13h por 1 hora", "Almoço", inSaoPaulo(11, 4, 13), inSaoPaulo(11, 4, 14),
         false},
        {"Festa amanhã à meia-noite", "Festa", inSaoPaulo(11, 4, 1), inSaoPaulo(11, 4, 2), false},
        {"Plantão das 22h às 6h", "Plantão", inSaoPaulo(11, 3, 22), inSaoPaulo(11, 4, 6), false},
        {"Ligar em 30 min", "Ligar", inSaoPaulo(11, 3, 14, 50), inSaoPaulo(11, 3, 15, 50), false},
        {"Viagem amanhã o dia todo por 2 dias", "Viagem", inSaoPaulo(11, 4, 1),
         inSaoPaulo(11, 5), true},
        {"Aluguel dia 15 às 9h", "Aluguel", inSaoPaulo(11, 15, 9), inSaoPaulo(11, 15, 10), false},
    };
    for (const Case& c : cases) {
        // The default length is passed in by the caller and is used where a line names neither an
        // end nor a length, as in "Ligar em 30 min", which runs from 14:50 to 15:50.
        const QuickEntryParse parse = QuickEntryResolver::parseSynchronously(
            QString::fromUtf8(c.line), now, calendar, EventTitleParserLanguage::portuguese,
            QuickEntryResolver::defaultDuration);
        EXPECT_EQ(parse.resolution.title, QString::fromUtf8(c.title)) << c.line;
        EXPECT_EQ(parse.resolution.start, c.start) << c.line;
        EXPECT_EQ(parse.resolution.end, c.end) << c.line;
        EXPECT_EQ(parse.resolution.isAllDay, c.isAllDay) << c.line;
        // Each of these lines names a day or a time, so the flag must be set throughout.
        EXPECT_TRUE(parse.resolution.hasWhen) << c.line;
    }
}

} // namespace
