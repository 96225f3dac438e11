/*
 * Finds a repeat phrase in a typed title, turns it into a recurrence rule, and can blank the
 * stretches it took. Parsing walks a table of rules for the requested language, each a pattern
 * paired with a builder; the first rule that both matches and builds wins. It then looks for an
 * ending, a count or an until date, directly after the phrase, and failing that after a clock time
 * typed between the two. The ranges handed back are meant for masking, which swaps them for
 * spaces. The pattern tables are function-local statics, built on first use and only read
 * afterwards.
 */
#include "RoridoDizi/QuickEntry/RecurrencePhraseParser.h"

#include "RoridoDizi/QuickEntry/TitlePatterns.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/TextFolding.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::Regex;
using platform::RegexMatch;
using platform::TextRange;
using Frequency = EventRecurrence::Frequency;
using End = EventRecurrence::End;

namespace {

constexpr const char* kRecurrencePhraseSource = "RoridoDizi/QuickEntry/RecurrencePhraseParser";

// The languages that have rule and ending tables, a narrower set than EventTitleParserLanguage;
// languagesOf maps one to the other.
enum class PhraseLanguage { portuguese, english };

// Rule patterns stand between a guard that no letter or digit comes before and one that
// none comes after; the trailing guard of a few rules says more and is written out.
const QString kLead = QStringLiteral(R"((?<![\p{L}\p{N}]))");
const QString kTrail = QStringLiteral(R"((?![\p{L}\p{N}]))");
// Each spelling admitted here needs an entry in ordinalNumber once folded, otherwise the rule
// matches but its builder gives none.
const QString kPtOrdinal =
    QStringLiteral(R"((?:primeira|segunda|terceira|quarta|[úu]ltima|1[ªa]|2[ªa]|3[ªa]|4[ªa]))");
// "segunda" and "quarta" are also ordinals in kPtOrdinal, so only the position inside a pattern
// tells the two meanings apart. Plural endings and "-feira" are added by the rules that use this.
const QString kPtWeekday =
    QStringLiteral(R"((?:domingo|segunda|ter[çc]a|quarta|quinta|sexta|s[áa]bado))");
const QString kEnWeekday =
    QStringLiteral(R"((?:sunday|monday|tuesday|wednesday|thursday|friday|saturday))");

Regex pattern(const QString& text) {
    return caseInsensitiveTitlePattern(text, kRecurrencePhraseSource);
}

// A group that took no part in the match comes back empty, and callers rely on that to tell which
// alternative of a pattern was typed.
QString group(const RegexMatch& match, const QString& text, int number) {
    return groupTextOrEmpty(match, text, number);
}

// Removes case and accents, so that "Terça" and "terca" both compare equal to the unaccented words
// in the tables below.
QString folded(const QString& text) {
    return platform::folding(text, {.caseInsensitive = true, .diacriticInsensitive = true});
}

// Every rule starts without an end; parse overwrites that field when an ending follows the phrase.
EventRecurrence rule(Frequency frequency, int interval = 1, std::vector<int> weekdays = {},
                     std::optional<int> dayOfMonth = std::nullopt,
                     std::optional<EventRecurrence::NthWeekday> nth = std::nullopt) {
    return EventRecurrence(frequency, interval, std::move(weekdays), dayOfMonth, nth, std::nullopt,
                           End::never());
}

// Compares exactly, so the caller must bring the word into the form of the table first: folded for
// Portuguese, lower case for English.
std::optional<int> lookUp(const QString& word,
                          std::initializer_list<std::pair<const char16_t*, int>> table) {
    for (const auto& [name, value] : table) {
        if (word == QStringView(name))
            return value;
    }
    return std::nullopt;
}

// The result is the position of the weekday within the month, with -1 for the last one. "Última"
// folds to "ultima" and gives -1.
std::optional<int> ordinalNumber(const QString& text) {
    return lookUp(folded(text), {{u"primeira", 1},
                                 {u"1ª", 1},
                                 {u"1a", 1},
                                 {u"segunda", 2},
                                 {u"2ª", 2},
                                 {u"2a", 2},
                                 {u"terceira", 3},
                                 {u"3ª", 3},
                                 {u"3a", 3},
                                 {u"quarta", 4},
                                 {u"4ª", 4},
                                 {u"4a", 4},
                                 {u"ultima", -1}});
}

std::optional<int> englishOrdinal(const QString& text) {
    return lookUp(text.toLower(),
                  {{u"first", 1}, {u"second", 2}, {u"third", 3}, {u"fourth", 4}, {u"last", -1}});
}

// Digits are tried first, then the number words two to ten. "três" is found as "tres" because the
// text is folded; empty or unknown text gives none.
std::optional<std::int64_t> countNumber(const QString& text) {
    if (!text.isEmpty()) {
        if (const auto number = decimalInteger(text))
            return number;
    }
    return lookUp(folded(text), {{u"dois", 2},
                                 {u"duas", 2},
                                 {u"tres", 3},
                                 {u"quatro", 4},
                                 {u"cinco", 5},
                                 {u"seis", 6},
                                 {u"sete", 7},
                                 {u"oito", 8},
                                 {u"nove", 9},
                                 {u"dez", 10}});
}

// The weekdays named in a text, in order of first appearance, each once. A word matches a
// name written as such or in the plural.
std::vector<int> weekdays(const QString& text, PhraseLanguage language) {
    // The order fixes the result: position plus one is the weekday number, so Sunday is 1 and
    // Saturday is 7. The names carry no accents because they are compared with folded text.
    static const std::array<const char16_t*, 7> portuguese = {
        u"domingo", u"segunda", u"terca", u"quarta", u"quinta", u"sexta", u"sabado"};
    static const std::array<const char16_t*, 7> english = {
        u"sunday", u"monday", u"tuesday", u"wednesday", u"thursday", u"friday", u"saturday"};
    const auto& names = language == PhraseLanguage::english ? english : portuguese;

    std::vector<int> found;
    // Indexes below refer to this folded copy, whose length may differ from the original, so they
    // must not leave the function as text positions.
    const QString words = folded(text);
    qsizetype index = 0;
    while (index < words.size()) {
        qsizetype end = index;
        // Extends the word over letters by whole code points, so a surrogate pair is never split.
        // A hyphen ends a word: "segunda-feira" is read as "segunda" and then "feira", which
        // matches no name.
        while (end < words.size()) {
            const auto step = platform::codePointAt(words, end);
            if (!QChar::isLetter(step.codePoint))
                break;
            end += step.length;
        }
        // No letter stands here. Stepping over one code point is what keeps the outer loop moving
        // past spaces, commas and digits.
        if (end == index) {
            index += platform::codePointAt(words, index).length;
            continue;
        }
        const QStringView word = QStringView(words).sliced(index, end - index);
        for (std::size_t position = 0; position < names.size(); ++position) {
            const QStringView name(names[position]);
            // The plural needs exactly one more unit, an "s": "sextas" has six units against the
            // five of "sexta". Longer words that merely begin with a weekday name are passed over.
            if (word == name ||
                (word.size() == name.size() + 1 && word.startsWith(name) && word.back() == u's')) {
                const int weekday = static_cast<int>(position) + 1;
                // A repeated day is dropped and the typed order kept: "friday, monday and friday"
                // gives 6, 2.
                if (std::find(found.begin(), found.end(), weekday) == found.end())
                    found.push_back(weekday);
                break;
            }
        }
        index = end;
    }
    return found;
}

// Decides by the start of the word, which covers singular and plural in both languages. Anything
// unrecognised becomes yearly, so callers must pass only units their own pattern has admitted.
Frequency frequency(const QString& text) {
    const QString lower = text.toLower();
    if (lower.startsWith(u"dia") || lower.startsWith(u"day"))
        return Frequency::daily;
    if (lower.startsWith(u"semana") || lower.startsWith(u"week"))
        return Frequency::weekly;
    if (lower.startsWith(u"m"))
        return Frequency::monthly;
    return Frequency::yearly;
}

using Make = std::function<std::optional<EventRecurrence>(const RegexMatch&, const QString&)>;

// A pattern and the builder that reads its groups. The builder may still answer none, for instance
// for a day of the month above 31, and parse then goes on to the next rule.
struct Rule {
    Regex expression;
    Make make;
};

// For phrases whose wording alone settles the rule. The lambda keeps its own copy of the
// recurrence, so the argument may be a temporary.
Make preset(const EventRecurrence& recurrence) {
    return [recurrence](const RegexMatch&, const QString&) -> std::optional<EventRecurrence> {
        return recurrence;
    };
}

// Group 1 of the pattern must enclose the whole list, not just its first day: "toda segunda,
// quarta e sexta" yields a weekly rule on 2, 4 and 6.
Make listedWeekdays(PhraseLanguage language) {
    return
        [language](const RegexMatch& match, const QString& text) -> std::optional<EventRecurrence> {
            std::vector<int> days = weekdays(group(match, text, 1), language);
            if (days.empty())
                return std::nullopt;
            return rule(Frequency::weekly, 1, std::move(days));
        };
}

// An interval of at least one, read from group 1, and the unit in group 2.
Make everyN(std::function<std::optional<std::int64_t>(const QString&)> count) {
    return [count = std::move(count)](const RegexMatch& match,
                                      const QString& text) -> std::optional<EventRecurrence> {
        // The counting function is supplied by the rule, so that each language can accept its own
        // words beside digits. An interval of zero is refused below.
        const auto interval = count(group(match, text, 1));
        // Both patterns admit two digits at most, so the interval always fits.
        if (!interval || *interval < 1 || *interval > 99)
            return std::nullopt;
        // "a cada 3 semanas" gives a weekly rule with interval 3.
        return rule(frequency(group(match, text, 2)), static_cast<int>(*interval));
    };
}

const std::vector<Rule>& portugueseRules() {
    static const std::vector<Rule> rules = {
        {pattern(kLead + QStringLiteral(R"((?:tod[ao]s?|n[ao])\s+(?:[ao]s?\s+)?()") + kPtOrdinal +
                 QStringLiteral(R"()\s+()") + kPtWeekday +
                 QStringLiteral(R"(s?(?:-feiras?)?)\s+(?:de\s+cada|do)\s+m[êe]s)") + kTrail),
         [](const RegexMatch& match, const QString& text) -> std::optional<EventRecurrence> {
             const auto ordinal = ordinalNumber(group(match, text, 1));
             const std::vector<int> days =
                 weekdays(group(match, text, 2), PhraseLanguage::portuguese);
             if (!ordinal || days.empty())
                 return std::nullopt;
             // "toda última sexta do mês" gives weekday 6 with ordinal -1. The pattern admits a
             // single weekday, so the front of the list is the one typed.
             return rule(Frequency::monthly, 1, {}, std::nullopt,
                         EventRecurrence::NthWeekday{days.front(), *ordinal});
         }},
        {pattern(
             kLead +
             QStringLiteral(
                 R"((?:(?:tod[oa]s\s+os\s+|em\s+|nos\s+)?dias\s+[úu]teis|todo\s+dia\s+[úu]til|de\s+segunda(?:-feira)?\s+a\s+sexta(?:-feira)?))") +
             kTrail),
         preset(EventRecurrence::weekdaysOnly())},
        {pattern(
             kLead +
             QStringLiteral(
                 R"((?:todo\s+dia\s+(\d{1,2})(?:\s+(?:do|de\s+cada)\s+m[êe]s)?|todo\s+m[êe]s\s+(?:no\s+)?dia\s+(\d{1,2}))(?![\p{L}\p{N}/:h]))")),
         [](const RegexMatch& match, const QString& text) -> std::optional<EventRecurrence> {
             const QString first = group(match, text, 1);
             const auto day = decimalInteger(first.isEmpty() ? group(match, text, 2) : first);
             if (!day || *day < 1 || *day > 31)
                 return std::nullopt;
             return rule(Frequency::monthly, 1, {}, static_cast<int>(*day));
         }},
        {pattern(
             kLead +
             QStringLiteral(
                 R"((?:todo\s+dia|todos\s+os\s+dias|diariamente)(?!\s+(?:é|e\s|de\s+(?!manh|tarde|noite))|[\p{L}\p{N}]))")),
         preset(EventRecurrence::daily())},
        {pattern(kLead + QStringLiteral(R"(tod[oa]s?\s+(?:[oa]s\s+)?()") + kPtWeekday +
                 QStringLiteral(R"(s?(?:-feiras?)?(?:\s*(?:,|\be\b)\s*)") + kPtWeekday +
                 QStringLiteral(R"(s?(?:-feiras?)?)*))") + kTrail),
         listedWeekdays(PhraseLanguage::portuguese)},
        {pattern(kLead + QStringLiteral(R"((?:[àa]s|aos)\s+()") + kPtWeekday +
                 QStringLiteral(R"(s(?:-feiras)?(?:\s*(?:,|\be\b)\s*)") + kPtWeekday +
                 QStringLiteral(R"(s?(?:-feiras?)?)*))") + kTrail),
         listedWeekdays(PhraseLanguage::portuguese)},
        {pattern(
             kLead +
             QStringLiteral(
                 R"(a\s+cada\s+(\d{1,2}|dois|duas|tr[êe]s|quatro|cinco|seis|sete|oito|nove|dez)\s+(dias|semanas|meses|anos))") +
             kTrail),
         everyN(countNumber)},
        {pattern(kLead + QStringLiteral("quinzenalmente") + kTrail),
         preset(rule(Frequency::weekly, 2))},
        {pattern(kLead + QStringLiteral(R"((?:toda\s+semana|todas\s+as\s+semanas|semanalmente))") +
                 kTrail),
         preset(EventRecurrence::weekly())},
        {pattern(kLead + QStringLiteral(R"((?:todo\s+m[êe]s|todos\s+os\s+meses|mensalmente))") +
                 kTrail),
         preset(EventRecurrence::monthly())},
        {pattern(kLead + QStringLiteral(R"((?:todo\s+ano|todos\s+os\s+anos|anualmente))") + kTrail),
         preset(EventRecurrence::yearly())},
    };
    return rules;
}

// A new rule must number its groups as its builder expects: the list builder reads group 1, while
// everyN reads the count from 1 and the unit from 2. The trailing guard keeps "every week" from
// matching inside "every weekday".
const std::vector<Rule>& englishRules() {
    static const std::vector<Rule> rules = {
        {pattern(kLead +
                 QStringLiteral(R"((?:every|on\s+the)\s+(first|second|third|fourth|last)\s+()") +
                 kEnWeekday + QStringLiteral(R"(s?)\s+of\s+(?:the|every)\s+month)") + kTrail),
         [](const RegexMatch& match, const QString& text) -> std::optional<EventRecurrence> {
             const auto ordinal = englishOrdinal(group(match, text, 1));
             const std::vector<int> days = weekdays(group(match, text, 2), PhraseLanguage::english);
             if (!ordinal || days.empty())
                 return std::nullopt;
             // "every last friday of the month" gives weekday 6 with ordinal -1.
             return rule(Frequency::monthly, 1, {}, std::nullopt,
                         EventRecurrence::NthWeekday{days.front(), *ordinal});
         }},
        {pattern(kLead + QStringLiteral(R"((?:every\s+weekday|on\s+weekdays|weekdays))") + kTrail),
         preset(EventRecurrence::weekdaysOnly())},
        {pattern(kLead + QStringLiteral(R"(every\s+()") + kEnWeekday +
                 QStringLiteral(R"(s?(?:\s*(?:,|\band\b)\s*)") + kEnWeekday +
                 QStringLiteral(R"(s?)*))") + kTrail),
         listedWeekdays(PhraseLanguage::english)},
        {pattern(kLead +
                 QStringLiteral(R"(every\s+(\d{1,2}|other)\s+(days?|weeks?|months?|years?))") +
                 kTrail),
         everyN([](const QString& count) -> std::optional<std::int64_t> {
             // "every other week" means an interval of two weeks.
             if (count.toLower() == u"other")
                 return 2;
             return decimalInteger(count);
         })},
        {pattern(kLead + QStringLiteral(R"(every\s+(day|week|month|year))") + kTrail),
         [](const RegexMatch& match, const QString& text) -> std::optional<EventRecurrence> {
             return rule(frequency(group(match, text, 1)));
         }},
    };
    return rules;
}

// The two ways a phrase can end, per language. Both patterns also take the spaces and the comma
// before the ending, so these are masked along with it.
struct Endings {
    Regex times;
    Regex until;
};

// In the times pattern group 1 is the count. In the until pattern groups 1 to 3 are a numeric
// date; groups 4 to 6 are a written one, as day, month, year in Portuguese and month, day, year in
// English. untilEnding depends on this numbering. The guard against a following "/" stops a date
// with an unreadable year from being cut down to its first two numbers.
const Endings& endings(PhraseLanguage language) {
    static const Endings portuguese = {
        pattern(QStringLiteral(R"(^\s*,?\s*(?:por\s+)?(\d{1,3})\s+vezes(?![\p{L}\p{N}]))")),
        pattern(QStringLiteral(
            R"(^\s*,?\s*at[ée]\s+(?:o\s+dia\s+|dia\s+)?(?:(\d{1,2})/(\d{1,2})(?:/(\d{2,4}))?|(\d{1,2})\s+de\s+(janeiro|fevereiro|mar[çc]o|abril|maio|junho|julho|agosto|setembro|outubro|novembro|dezembro)(?:\s+de\s+(\d{4}))?)(?![\p{L}\p{N}/]))")),
    };
    static const Endings english = {
        pattern(QStringLiteral(R"(^\s*,?\s*(?:for\s+)?(\d{1,3})\s+times(?![\p{L}\p{N}]))")),
        pattern(QStringLiteral(
            R"(^\s*,?\s*until\s+(?:(\d{1,2})/(\d{1,2})(?:/(\d{2,4}))?|(january|february|march|april|may|june|july|august|september|october|november|december)\s+(\d{1,2})(?:,?\s+(\d{4}))?)(?![\p{L}\p{N}/]))")),
    };
    return language == PhraseLanguage::english ? english : portuguese;
}

// Gives 1 for January to 12 for December, from the place in the list, so the lists must stay in
// calendar order.
std::optional<int> monthNamed(const QString& name, PhraseLanguage language) {
    static const QStringList portuguese = {
        QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
        QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
        QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
        QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};
    static const QStringList english = {
        QStringLiteral("january"), QStringLiteral("february"), QStringLiteral("march"),
        QStringLiteral("april"),   QStringLiteral("may"),      QStringLiteral("june"),
        QStringLiteral("july"),    QStringLiteral("august"),   QStringLiteral("september"),
        QStringLiteral("october"), QStringLiteral("november"), QStringLiteral("december")};
    QString lower = name.toLower();
    // The pattern also accepts "marco", but this lookup only lowers the case and keeps accents, so
    // that spelling has to be mapped to the listed one.
    if (language == PhraseLanguage::portuguese && lower == u"marco")
        lower = QStringLiteral("março");
    const qsizetype index =
        (language == PhraseLanguage::english ? english : portuguese).indexOf(lower);
    if (index < 0)
        return std::nullopt;
    return static_cast<int>(index) + 1;
}

// The start of the named day, or none when the calendar has no such day.
std::optional<Date> dayOf(std::int64_t year, int month, int day, const Calendar& calendar) {
    // Keeps the year well inside the range of int before the cast below.
    if (year < -100'000 || year > 100'000)
        return std::nullopt;
    platform::DateComponents components;
    components.year = static_cast<int>(year);
    components.month = month;
    components.day = day;
    const auto date = calendar.date(components);
    if (!date)
        return std::nullopt;
    // Reads the date back to catch days that do not exist: should the calendar roll 31 April over
    // to 1 May, the month no longer agrees and the answer is none.
    const auto back =
        calendar.components({CalendarComponent::month, CalendarComponent::day}, *date);
    if (back.month != month || back.day != day)
        return std::nullopt;
    return calendar.startOfDay(*date);
}

// A typed year is taken as it is. Without one, the date is the next such day, today included: on
// 10 March 2026, 10 March stays in 2026 while 9 March moves to 2027.
std::optional<Date> untilDate(int day, int month, std::optional<std::int64_t> year, Date reference,
                              const Calendar& calendar) {
    if (year)
        return dayOf(*year, month, day, calendar);
    // Candidates are starts of days, so the comparison needs the start of today; against the
    // current time, today's own date would count as past.
    const Date today = calendar.startOfDay(reference);
    const int thisYear = calendar.component(CalendarComponent::year, today);
    if (const auto candidate = dayOf(thisYear, month, day, calendar);
        candidate && *candidate >= today)
        return candidate;
    // Also reached when this year lacks the day, as with 29 February. If next year lacks it too,
    // the result is none. The sum is made in 64 bits so it cannot overflow.
    return dayOf(std::int64_t{thisYear} + 1, month, day, calendar);
}

// The parsed end and the stretch of the full text it was read from.
struct Ending {
    End end;
    TextRange range;
};

// The order is the order of trial: for universal, Portuguese rules and endings come before English
// ones. Czech has no tables, so parse finds nothing for it.
std::vector<PhraseLanguage> languagesOf(EventTitleParserLanguage language) {
    switch (language) {
    case EventTitleParserLanguage::english:
        return {PhraseLanguage::english};
    case EventTitleParserLanguage::portuguese:
        return {PhraseLanguage::portuguese};
    case EventTitleParserLanguage::czech:
        return {};
    case EventTitleParserLanguage::universal:
        return {PhraseLanguage::portuguese, PhraseLanguage::english};
    }
    return {};
}

// Turns a matched until phrase into an end date. None means the words matched but name no real
// day; the phrase then repeats without an end and those words stay in the title.
std::optional<Ending> untilEnding(const RegexMatch& match, const QString& text,
                                  PhraseLanguage language, Date reference,
                                  const Calendar& calendar) {
    std::optional<std::int64_t> day;
    std::optional<int> month;
    std::optional<std::int64_t> year;
    // A filled group 1 means the numeric form was typed; otherwise the month was written out.
    if (!group(match, text, 1).isEmpty()) {
        const auto first = groupInteger(match, text, 1);
        const auto second = groupInteger(match, text, 2);
        // Portuguese puts the day first and English the month: "até 3/4" is 3 April, "until 3/4"
        // is 4 March.
        day = language == PhraseLanguage::portuguese ? first : second;
        const auto monthNumber = language == PhraseLanguage::portuguese ? second : first;
        // A month outside 1 to 12 stays unset, which the check after the branches turns into none.
        if (monthNumber && *monthNumber >= 1 && *monthNumber <= 12)
            month = static_cast<int>(*monthNumber);
        year = groupInteger(match, text, 3);
    } else if (language == PhraseLanguage::portuguese) {
        day = groupInteger(match, text, 4);
        month = monthNamed(group(match, text, 5), language);
        year = groupInteger(match, text, 6);
    } else {
        month = monthNamed(group(match, text, 4), language);
        day = groupInteger(match, text, 5);
        year = groupInteger(match, text, 6);
    }
    if (!day || !month || *day < 1 || *day > 31)
        return std::nullopt;
    // Short years belong to this century: 27 becomes 2027.
    if (year && *year < 100)
        *year += 2000;
    const auto until = untilDate(static_cast<int>(*day), *month, year, reference, calendar);
    if (!until)
        return std::nullopt;
    return Ending{End::until(*until), match.range()};
}

// An ending that starts exactly where the phrase stops: a count of occurrences first, then
// an until date. Once an until phrase is found, no other language is tried.
std::optional<Ending> endMatch(const QString& text, qsizetype after, Date reference,
                               const Calendar& calendar, EventTitleParserLanguage language) {
    // Searching a window of the full text, rather than a cut-off copy, keeps the ranges found in
    // the coordinates of the whole line.
    const TextRange rest{after, text.size() - after};
    // All languages of the setting are tried, not just the one the phrase was found in, so under
    // universal an English phrase may have a Portuguese ending.
    for (PhraseLanguage phraseLanguage : languagesOf(language)) {
        const Endings& expressions = endings(phraseLanguage);
        if (const auto match = expressions.times.firstMatch(text, rest, {.anchored = true})) {
            const auto count = groupInteger(*match, text, 1);
            // A count of zero is no ending, and the search goes on. The pattern admits three
            // digits at most, so the cast keeps the value.
            if (count && *count > 0)
                return Ending{End::count(static_cast<int>(*count)), match->range()};
        }
        const auto match = expressions.until.firstMatch(text, rest, {.anchored = true});
        if (!match)
            continue;
        return untilEnding(*match, text, phraseLanguage, reference, calendar);
    }
    return std::nullopt;
}

// A clock time, or two joined as a range, typed between a phrase and its ending ("toda
// segunda às 9h até 30/6", "every monday at 9 until 1/15/27"). Its own range words leave out
// "até" and "until", which start the ending.
const Regex& timePhrase(PhraseLanguage language) {
    // The time expression is used twice, the second time as an optional end of a range, so "das 9h
    // às 10h30" is passed over as a whole. The trailing guard refuses a following "/", which keeps
    // the first number of a date such as "30/6" from being taken as an hour.
    static const Regex portuguese = [] {
        const QString time = QStringLiteral(
            R"((?:\d{1,2}(?:(?::|h)\d{2})?\s*(?:h|hs|hrs?|horas?)?|meio[\s-]dia|meia[\s-]noite))");
        return pattern(QStringLiteral(R"(^\s*,?\s*(?:(?:[àa]s|ao|à|das?|de)\s+)?)") + time +
                       QStringLiteral(R"((?:\s*(?:[-–]|\s[àa]s?\s)\s*)") + time +
                       QStringLiteral(R"()?(?![\p{L}\p{N}/:.]))"));
    }();
    static const Regex english = [] {
        const QString time =
            QStringLiteral(R"((?:\d{1,2}(?::\d{2})?\s*(?:a\.?m\.?|p\.?m\.?)?|noon|midnight))");
        return pattern(QStringLiteral(R"(^\s*,?\s*(?:(?:at|from|@)\s+)?)") + time +
                       QStringLiteral(R"((?:\s*(?:[-–]|\sto\s)\s*)") + time +
                       QStringLiteral(R"()?(?![\p{L}\p{N}/:]))"));
    }();
    return language == PhraseLanguage::english ? english : portuguese;
}

// An ending that follows the phrase's clock time, and the range of the ending alone: the time
// stays with the title. Only tried when no ending follows the phrase itself.
std::optional<Ending> endMatchAfterTime(const QString& text, qsizetype after, Date reference,
                                        const Calendar& calendar,
                                        EventTitleParserLanguage language) {
    const TextRange rest{after, text.size() - after};
    for (PhraseLanguage phraseLanguage : languagesOf(language)) {
        const auto time = timePhrase(phraseLanguage).firstMatch(text, rest, {.anchored = true});
        // A match of no length would only repeat the search that endMatch has already made at this
        // place.
        if (!time || time->range().length == 0)
            continue;
        // The full language setting is passed on, so the time and the ending need not be in the
        // same language.
        if (auto ending = endMatch(text, time->range().end(), reference, calendar, language))
            return ending;
    }
    return std::nullopt;
}

// The pointers lead into the static tables, which are not changed after they are built, so they
// stay valid after this returns.
std::vector<const Rule*> rulesOf(EventTitleParserLanguage language) {
    std::vector<const Rule*> rules;
    for (PhraseLanguage phraseLanguage : languagesOf(language)) {
        for (const Rule& candidate :
             phraseLanguage == PhraseLanguage::english ? englishRules() : portugueseRules())
            rules.push_back(&candidate);
    }
    return rules;
}

} // namespace

std::optional<RecurrencePhrase> RecurrencePhraseParser::parse(const QString& text, Date reference,
                                                              const Calendar& calendar,
                                                              EventTitleParserLanguage language) {
    // Table order decides, not the place in the text: a phrase further right wins if its rule
    // stands earlier in the table.
    for (const Rule* candidate : rulesOf(language)) {
        const auto match = candidate->expression.firstMatch(text);
        if (!match)
            continue;
        std::optional<EventRecurrence> recurrence = candidate->make(*match, text);
        // The words fit but the values do not, so a later and more general rule still gets its
        // chance.
        if (!recurrence)
            continue;
        TextRange range = match->range();
        if (const auto ending = endMatch(text, range.end(), reference, calendar, language)) {
            recurrence->end = ending->end;
            // The ending begins where the phrase stops, so one range covers both: "every monday
            // for 10 times" joins 0 to 12 and 12 to 25 into location 0, length 25.
            range = {range.location, std::max(range.end(), ending->range.end()) - range.location};
        } else if (const auto later =
                       endMatchAfterTime(text, range.end(), reference, calendar, language)) {
            recurrence->end = later->end;
            // Two ranges leave the time between them untouched. In "every monday at 9 until
            // 1/15/27" they are location 0, length 12 and location 17, length 14, and " at 9"
            // remains for the title.
            return RecurrencePhrase{*recurrence, {range, later->range}};
        }
        return RecurrencePhrase{*recurrence, {range}};
    }
    return std::nullopt;
}

// Puts one space in place of each UTF-16 unit, so the text keeps its length and positions found in
// the masked copy also hold in the original. This also means one replacement does not shift the
// ranges still to come.
QString RecurrencePhraseParser::masking(std::span<const TextRange> ranges, const QString& text) {
    QString masked = text;
    for (const TextRange& range : ranges) {
        // A range that is not found or reaches outside the text is skipped, and the others are
        // still blanked.
        if (!range.isFound() || range.location < 0 || range.length < 0 ||
            range.end() > masked.size())
            continue;
        masked.replace(range.location, range.length, QString(range.length, u' '));
    }
    return masked;
}

} // namespace orvo::core
