/*
 * Table-driven checks of how a recurrence phrase in an event title becomes a rule, an optional end
 * and the text ranges it covers. Each table row is a Case, and expectPhrases parses its text
 * against one fixed reference moment and calendar, then compares the rule and the ranges with the
 * expected ones. Expected end dates are built with the same calendar that the parser receives. The
 * later tests carry the ranges on to masking, which blanks them out of the title.
 */
#include "RoridoDizi/QuickEntry/RecurrencePhraseParser.h"

#include "tests/RoridoDizi/QuickEntry/QuickEntryTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::TextRange;
using orvo::test::gregorian;
using orvo::test::rangeOf;
using orvo::test::wallTime;

using Frequency = EventRecurrence::Frequency;
using End = EventRecurrence::End;
using NthWeekday = EventRecurrence::NthWeekday;
using Language = EventTitleParserLanguage;

namespace {

// Must stay above the reference date: namespace-scope objects in one source file are initialised
// in order of declaration, and the reference is computed from this calendar.
const Calendar saoPaulo = gregorian("America/Sao_Paulo", "pt_BR");
// Tuesday.
const Date reference = wallTime(saoPaulo, 2026, 12, 15, 14, 20);

// Builds an expected rule with defaults, so that a table row names just what its phrase sets.
// Weekdays are numbered from Sunday as 1, so Monday is 2 and Friday is 6. An NthWeekday holds the
// weekday and then its position, with -1 for the last: {6, -1} is the last Friday and {3, 2} the
// second Tuesday. The sixth constructor argument is fixed to nullopt, so no row can set it.
EventRecurrence rule(Frequency frequency, int interval = 1, std::vector<int> weekdays = {},
                     std::optional<int> dayOfMonth = std::nullopt,
                     std::optional<NthWeekday> nth = std::nullopt, End end = End::never()) {
    return EventRecurrence(frequency, interval, std::move(weekdays), dayOfMonth, nth, std::nullopt,
                           end);
}

// Takes the year in full, so a row states outright which year the parser has to pick when the
// title names none.
End until(int year, int month, int day) {
    return End::until(wallTime(saoPaulo, year, month, day));
}

// One title and what parsing it should give. The trailing pointers default to null, so a row that
// expects no rule can stop after the recurrence.
struct Case {
    const char* what;
    const char* text;
    Language language;
    // With nullopt the parser must find nothing at all, and phrase and ending are not looked at.
    // With a rule, phrase must be set too, since it is then looked up in the text.
    std::optional<EventRecurrence> recurrence;
    const char* phrase = nullptr; // the stretch the phrase covers
    const char* ending = nullptr; // an ending of its own, past a clock time
};

// Runs the rows of a table in order. The failure text is the row's description, which is the only
// thing that tells rows apart in the output, so keep it unique within a table.
void expectPhrases(std::span<const Case> cases) {
    for (const Case& c : cases) {
        // Ranges count UTF-16 units of this string, not bytes of the literal: "ã" takes two bytes
        // in UTF-8 but one position here.
        const QString text = QString::fromUtf8(c.text);
        const auto phrase = RecurrencePhraseParser::parse(text, reference, saoPaulo, c.language);
        if (!c.recurrence) {
            EXPECT_EQ(phrase, std::nullopt) << c.what;
            continue;
        }
        // A missing phrase ends this helper, so the rows after it are not run, while the calling
        // test goes on. The check has to come before the phrase is dereferenced below.
        ASSERT_TRUE(phrase) << c.what;
        EXPECT_EQ(phrase->recurrence, *c.recurrence) << c.what;
        // The lookup takes the first occurrence, so the expected words must not turn up earlier in
        // the title.
        std::vector<TextRange> ranges = {rangeOf(text, QString::fromUtf8(c.phrase))};
        // The order matters, as the vectors are compared element by element: the phrase first,
        // then its detached ending. An ending that directly follows the phrase belongs to the
        // phrase's own range and leaves this field null.
        if (c.ending)
            ranges.push_back(rangeOf(text, QString::fromUtf8(c.ending)));
        EXPECT_EQ(phrase->ranges, ranges) << c.what;
    }
}

TEST(RecurrencePhraseParser, PortugueseRules) {
    const Case cases[] = {
        {"listed weekdays", "Reunião toda segunda e quarta", Language::portuguese,
         rule(Frequency::weekly, 1, {2, 4}), "toda segunda e quarta"},
        {"plural weekdays with -feiras", "Aula às segundas-feiras e quartas", Language::portuguese,
         rule(Frequency::weekly, 1, {2, 4}), "às segundas-feiras e quartas"},
        {"first weekday after às must be plural", "Aula às segunda", Language::portuguese,
         std::nullopt},
        {"repeated weekday kept once", "Aula todas as sextas, sextas e terças",
         Language::portuguese, rule(Frequency::weekly, 1, {3, 6}),
         "todas as sextas, sextas e terças"},
        {"last weekday of the month", "Fechamento toda última sexta do mês", Language::portuguese,
         rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{6, -1}),
         "toda última sexta do mês"},
        {"second weekday of each month", "Clube na 2ª terça de cada mes", Language::portuguese,
         rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{3, 2}),
         "na 2ª terça de cada mes"},
        {"working days before every day", "Ponto todos os dias úteis", Language::portuguese,
         EventRecurrence::weekdaysOnly(), "todos os dias úteis"},
        {"monday to friday", "Ponto de segunda a sexta-feira", Language::portuguese,
         EventRecurrence::weekdaysOnly(), "de segunda a sexta-feira"},
        {"day of the month", "Aluguel todo dia 5", Language::portuguese,
         rule(Frequency::monthly, 1, {}, 5), "todo dia 5"},
        {"day of each month", "Aluguel todo mês no dia 15", Language::portuguese,
         rule(Frequency::monthly, 1, {}, 15), "todo mês no dia 15"},
        {"day 45 refused, every day taken", "Remédio todo dia 45", Language::portuguese,
         EventRecurrence::daily(), "todo dia"},
        {"a clock time is no day of the month", "Remédio todo dia 10h", Language::portuguese,
         EventRecurrence::daily(), "todo dia"},
        {"a date is no day of the month", "Remédio todo dia 10/05", Language::portuguese,
         EventRecurrence::daily(), "todo dia"},
        {"every day in the morning", "Corrida todo dia de manhã", Language::portuguese,
         EventRecurrence::daily(), "todo dia"},
        {"every day of something is no rule", "Festa todo dia de folga", Language::portuguese,
         std::nullopt},
        {"every day is ...", "Todo dia é especial", Language::portuguese, std::nullopt},
        {"every two weeks in words", "Terapia a cada duas semanas", Language::portuguese,
         rule(Frequency::weekly, 2), "a cada duas semanas"},
        {"every three months", "Revisão a cada três meses", Language::portuguese,
         rule(Frequency::monthly, 3), "a cada três meses"},
        {"every 0 days", "Revisão a cada 0 dias", Language::portuguese, std::nullopt},
        {"fortnightly", "Terapia quinzenalmente", Language::portuguese, rule(Frequency::weekly, 2),
         "quinzenalmente"},
        {"weekly", "Feira toda semana", Language::portuguese, EventRecurrence::weekly(),
         "toda semana"},
        {"monthly", "Contas mensalmente", Language::portuguese, EventRecurrence::monthly(),
         "mensalmente"},
        {"yearly", "Aniversário todo ano", Language::portuguese, EventRecurrence::yearly(),
         "todo ano"},
        {"no phrase", "Almoço amanhã", Language::portuguese, std::nullopt},
        {"inside a word", "Metodo diariamentex", Language::portuguese, std::nullopt},
    };
    expectPhrases(cases);
}

// The language decides which phrases are tried: a Portuguese phrase is not found in English, and
// Czech finds none, even in a title with an English one.
TEST(RecurrencePhraseParser, EnglishRules) {
    // Universal tries Portuguese first, so "toda segunda every tuesday" gives Monday alone and
    // leaves the English words out of the range. An interval of 0 is refused outright, with no
    // fallback to a daily rule. Letter case does not matter, as "Monday" and "friday" in one list
    // show.
    const Case cases[] = {
        {"every weekday before listed weekdays", "Standup every weekday 9am", Language::english,
         EventRecurrence::weekdaysOnly(), "every weekday"},
        {"first monday of the month", "Review every first Monday of the month", Language::english,
         rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{2, 1}),
         "every first Monday of the month"},
        {"on the last friday", "Drinks on the last fridays of every month", Language::english,
         rule(Frequency::monthly, 1, {}, std::nullopt, NthWeekday{6, -1}),
         "on the last fridays of every month"},
        {"listed weekdays", "Gym every Monday, Wednesday and friday", Language::english,
         rule(Frequency::weekly, 1, {2, 4, 6}), "every Monday, Wednesday and friday"},
        {"every other week", "Yoga every other week", Language::english, rule(Frequency::weekly, 2),
         "every other week"},
        {"every 3 months", "Dentist every 3 months", Language::english, rule(Frequency::monthly, 3),
         "every 3 months"},
        {"every 0 days", "Pills every 0 days", Language::english, std::nullopt},
        {"every day", "Pills every day", Language::english, EventRecurrence::daily(), "every day"},
        {"every year", "Birthday every year", Language::english, EventRecurrence::yearly(),
         "every year"},
        {"Portuguese phrase in English", "Almoço toda segunda", Language::english, std::nullopt},
        {"Czech has no phrases", "Oběd every monday", Language::czech, std::nullopt},
        {"universal tries Portuguese first", "Standup toda segunda every tuesday",
         Language::universal, rule(Frequency::weekly, 1, {2}), "toda segunda"},
        {"universal falls back to English", "Standup every tuesday", Language::universal,
         rule(Frequency::weekly, 1, {3}), "every tuesday"},
    };
    expectPhrases(cases);
}

// An ending that cannot be read costs just the ending: the rule is still returned without an end,
// and the range stops after the phrase. That holds for a count of 0, for 30/6 read month first,
// and for 29/02, which neither 2026 nor 2027 has.
TEST(RecurrencePhraseParser, EndingsRightAfterThePhrase) {
    // The reference is 15 December 2026, so a day without a year mostly falls in 2027: 10/03
    // becomes 10 March 2027. The comparison is by day, not by moment: 15/12 stays in 2026 although
    // the reference is already at 14:20. A written year is kept even when long past, as with 1999,
    // and 27 is read as 2027. In universal, an English phrase may take a Portuguese ending, "até
    // 30/6" or "3 vezes".
    const Case cases[] = {
        {"count in English", "Yoga every other week for 10 times", Language::english,
         rule(Frequency::weekly, 2, {}, std::nullopt, std::nullopt, End::count(10)),
         "every other week for 10 times"},
        {"count after a comma", "Aula toda segunda, 3 vezes", Language::portuguese,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, End::count(3)),
         "toda segunda, 3 vezes"},
        {"zero count is no ending", "Aula toda segunda 0 vezes", Language::portuguese,
         rule(Frequency::weekly, 1, {2}), "toda segunda"},
        {"an ending further away is not taken", "Aula toda segunda e depois 3 vezes",
         Language::portuguese, rule(Frequency::weekly, 1, {2}), "toda segunda"},
        {"universal takes a Portuguese until", "Gym every monday até 30/6", Language::universal,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, until(2027, 6, 30)),
         "every monday até 30/6"},
        {"English reads month first", "Gym every monday until 30/6", Language::english,
         rule(Frequency::weekly, 1, {2}), "every monday"},
        {"passed day moves to next year", "Aula toda segunda até 10/03", Language::portuguese,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, until(2027, 3, 10)),
         "toda segunda até 10/03"},
        {"today counts", "Aula toda segunda até 15/12", Language::portuguese,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, until(2026, 12, 15)),
         "toda segunda até 15/12"},
        {"29 February in neither year", "Aula toda segunda até 29/02", Language::portuguese,
         rule(Frequency::weekly, 1, {2}), "toda segunda"},
        {"two-digit year", "Gym every monday until 1/15/27", Language::english,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, until(2027, 1, 15)),
         "every monday until 1/15/27"},
        {"an explicit year is never moved", "Aula toda segunda até 5/1/1999", Language::portuguese,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, until(1999, 1, 5)),
         "toda segunda até 5/1/1999"},
        {"Portuguese month name", "Aula toda segunda até o dia 15 de marco de 2028",
         Language::portuguese,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, until(2028, 3, 15)),
         "toda segunda até o dia 15 de marco de 2028"},
        {"English month name", "Gym every monday, until December 1", Language::english,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, until(2027, 12, 1)),
         "every monday, until December 1"},
        {"English month name with year", "Gym every day until January 5, 2027", Language::english,
         rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt, until(2027, 1, 5)),
         "every day until January 5, 2027"},
        {"universal count in Portuguese", "Gym every monday 3 vezes", Language::universal,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, End::count(3)),
         "every monday 3 vezes"},
    };
    expectPhrases(cases);
}

// The clock time between a phrase and its ending stays out of both ranges, for the title.
TEST(RecurrencePhraseParser, EndingsAfterAClockTime) {
    // Only a clock time or a time range may stand between the phrase and its ending; with "e
    // depois" added, the ending is dropped and the rule has no end. The second range starts at the
    // space or comma before the ending, so the separator is blanked along with it. The 20/12 row
    // stays in 2026, as that day is still ahead of the reference.
    const Case cases[] = {
        {"Portuguese until, passed this year", "Reunião toda segunda às 9h até 30/6",
         Language::portuguese,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, until(2027, 6, 30)),
         "toda segunda", " até 30/6"},
        {"universal, Portuguese until", "Reunião toda segunda às 9h até 30/6", Language::universal,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, until(2027, 6, 30)),
         "toda segunda", " até 30/6"},
        {"English until", "Standup every monday at 9 until 1/15/27", Language::english,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, until(2027, 1, 15)),
         "every monday", " until 1/15/27"},
        {"English until, passed this year", "Standup every monday at 9:30am until March 1",
         Language::english,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, until(2027, 3, 1)),
         "every monday", " until March 1"},
        {"a time range and a count", "Aula toda segunda das 9h às 10h30, 3 vezes",
         Language::portuguese,
         rule(Frequency::weekly, 1, {2}, std::nullopt, std::nullopt, End::count(3)), "toda segunda",
         ", 3 vezes"},
        {"a bare hour", "Aula todo dia 9h até 20/12", Language::portuguese,
         rule(Frequency::daily, 1, {}, std::nullopt, std::nullopt, until(2026, 12, 20)), "todo dia",
         " até 20/12"},
        {"other words before the ending", "Aula toda segunda às 9h e depois até 30/6",
         Language::portuguese, rule(Frequency::weekly, 1, {2}), "toda segunda"},
    };
    expectPhrases(cases);

    // Carries one row through to the title: both ranges are blanked, and what lies between them,
    // the clock time, survives.
    const QString text = QStringLiteral("Standup every monday at 9 until 1/15/27");
    const auto phrase = RecurrencePhraseParser::parse(text, reference, saoPaulo, Language::english);
    ASSERT_TRUE(phrase);
    // Masking leaves runs of spaces where the words were; simplified() trims the ends and
    // collapses the rest to single spaces.
    EXPECT_EQ(RecurrencePhraseParser::masking(phrase->ranges, text).simplified(),
              QStringLiteral("Standup at 9"));
}

TEST(RecurrencePhraseParser, MaskingBlanksWithoutMovingOffsets) {
    const QString text = QStringLiteral("Reunião toda segunda e quarta");
    const auto phrase =
        RecurrencePhraseParser::parse(text, reference, saoPaulo, Language::portuguese);
    ASSERT_TRUE(phrase);
    // "Reunião " takes positions 0 to 7, and the phrase fills the remaining 21, up to the end of
    // the text.
    EXPECT_EQ(phrase->ranges, (std::vector<TextRange>{{8, 21}}));
    // One space per blanked character keeps the length at 29, so ranges found later in the masked
    // text still fit the original title.
    EXPECT_EQ(RecurrencePhraseParser::masking(phrase->ranges, text),
              QStringLiteral("Reunião ") + QString(21, u' '));

    // The text has 12 characters. {0, 3} blanks "abc", and {8, 4} ends exactly at the end and
    // blanks "ijkl". {5, 40} runs past the end and is skipped whole, not cut short, which is why
    // "fgh" survives. The none range changes nothing.
    const std::vector<TextRange> ranges = {{0, 3}, {5, 40}, {8, 4}, TextRange::none()};
    EXPECT_EQ(RecurrencePhraseParser::masking(ranges, QStringLiteral("abcdefghijkl")),
              QStringLiteral("   defgh    "));
}

} // namespace
