/*
 * Reads Portuguese titles with a fixed sequence of expressions, in which every stage is told which
 * stretches it may not use. Dates are found first, times avoid them, and relative starts avoid
 * both; lengths and all-day phrases are held back by less and may overlap dates and times. Within
 * a stage, EventTitleAcceptedItems collects the finds and blocks later matches on taken text, so
 * the order of the calls is the order of precedence. Captured time text becomes a clock time in
 * parseTime, and a phrase whose value cannot be read is left alone.
 */
#include "RoridoDizi/QuickEntry/PortugueseEventTitleParser.h"

#include "RoridoDizi/QuickEntry/EventTitleAcceptedItems.h"
#include "RoridoDizi/QuickEntry/PortugueseTitleDates.h"
#include "RoridoDizi/QuickEntry/TitlePatterns.h"

#include <array>
#include <utility>

namespace orvo::core {

using platform::Calendar;
using platform::Date;
using platform::Regex;
using platform::RegexMatch;
using platform::TextRange;

namespace {

constexpr const char* kSourceFile = "RoridoDizi/QuickEntry/PortugueseEventTitleParser";

using Unit = EventTitleDurationUnit;

Regex pattern(const QString& text) {
    return caseInsensitiveTitlePattern(text, kSourceFile);
}

// One time value in a capture group: "15h", "9h30", "9:30", "15 horas", noon or midnight.
const QString& timeValue() {
    // The outer parentheses are a capture group, so each use adds one group to the expression
    // around it; addRanges relies on that for groups 1 and 2. A plain "15" fits as well, which is
    // why the expressions built on it demand a lead word or a marked start.
    static const QString value = QStringLiteral(
        R"(((?:\d{1,2}(?:(?::|h)\d{2})?\s*(?:h|hs|hrs?|horas?)?|meio[\s-]dia|meia[\s-]noite)))");
    return value;
}

const QString& wordEnd() {
    // Keeps a value from ending inside a word or number: "às 15hoje" gives no time, neither as
    // "15h" nor as "15".
    static const QString end = QStringLiteral(R"((?![\p{L}\p{N}]))");
    return end;
}

// A number after these words is an amount of time ("por 2h", "em 2h"), not a clock time.
const QString& amountLeadBehind() {
    // A lookbehind needs a bounded length, hence one to three spaces; after a wider gap the word
    // no longer counts as a lead.
    static const QString lead = QStringLiteral(R"((?<!\b(?:por|durante|em|daqui\s{1,3}a)\s{1,3}))");
    return lead;
}

const Regex& timeRangeExpression() {
    // The lead word already announces a time, so plain numbers will do: "das 14 às 16" captures
    // "14" and "16".
    static const Regex expression =
        pattern(QStringLiteral(R"(\b(?:das?|de)\s+)") + timeValue() +
                QStringLiteral(R"(\s+(?:[àa]s?|at[ée])\s+)") + timeValue() + wordEnd());
    return expression;
}

// The start must carry a mark of time ("14h", "14:00", "14 horas"), so that plain numbers
// joined by a dash ("3-4") are not read as hours.
const Regex& markedTimeRangeExpression() {
    // The end may be plain once the start is marked: "14h-16" runs from 14:00 to 16:00.
    static const Regex expression = pattern(
        QStringLiteral(R"((?<![\p{L}\p{N}:]))") + amountLeadBehind() +
        QStringLiteral(
            R"((\d{1,2}(?:[h:]\d{2}(?:\s*h)?|\s*(?:hs|hrs?|horas?|h)))\s*(?:[-–]|\s(?:[àa]s?|at[ée])\s)\s*)") +
        timeValue() + wordEnd());
    return expression;
}

const Regex& timeExpression() {
    static const Regex expression =
        pattern(QStringLiteral(R"((?<![\p{L}\p{N}])(?:[àa]s|ao|à)\s+)") + timeValue() + wordEnd());
    return expression;
}

const Regex& bareHourExpression() {
    // The letter h is required here, so "9h30" is found but "9:30" without a lead word is not.
    static const Regex expression =
        pattern(QStringLiteral(R"((?<![\p{L}\p{N}:]))") + amountLeadBehind() +
                QStringLiteral(R"((\d{1,2}h(?:\d{2})?))") + wordEnd());
    return expression;
}

const Regex& linkedDayPeriodExpression() {
    // Group 1 starts after the day word, and addLinkedDayPeriods uses that group's range for its
    // item.
    static const Regex expression = pattern(QStringLiteral(
        R"(\b(?:hoje|amanh[ãa]|ontem)\s+((?:de|[àa])\s+(?:manh[ãa]|tarde|noite))(?![\p{L}\p{N}]))"));
    return expression;
}

const Regex& dayPeriodExpression() {
    static const Regex expression = pattern(
        QStringLiteral(R"(\b((?:de|pela|[àa])\s+(?:manh[ãa]|tarde|noite))(?![\p{L}\p{N}]))"));
    return expression;
}

const Regex& relativeStartExpression() {
    static const Regex expression = pattern(QStringLiteral(
        R"(\b(?:em|daqui\s+a)\s+(\d+)\s*(minutos?|mins?|horas?|hrs?|h)(?![\p{L}\p{N}]))"));
    return expression;
}

const Regex& durationExpression() {
    static const Regex expression = pattern(QStringLiteral(
        R"(\b(?:por|durante)\s+(\d+)\s*(minutos?|mins?|horas?|hrs?|h|dias?|semanas?)(?![\p{L}\p{N}]))"));
    return expression;
}

const Regex& allDayExpression() {
    // The optional "o" is part of the match, so that the article goes together with the phrase.
    static const Regex expression =
        pattern(QStringLiteral(R"(\b(?:o\s+)?dia\s+(?:todo|inteiro)(?![\p{L}\p{N}]))"));
    return expression;
}

// A part of the day alone stands for a fixed hour.
std::optional<EventTitleTime> dayPeriodTime(const QString& typed) {
    static const std::array<std::pair<QString, EventTitleTime>, 3> periods = {{
        {QStringLiteral("manha"), {9, 0}},
        {QStringLiteral("tarde"), {15, 0}},
        {QStringLiteral("noite"), {19, 0}},
    }};
    // Folding lets "pela manhã" and "pela manha" both end in "manha" and mean 9:00; the linking
    // word in front does not matter to a comparison of endings.
    const QString folded = EventTitleParsing::normalizedParserWord(typed);
    for (const auto& [suffix, time] : periods) {
        if (folded.endsWith(suffix))
            return time;
    }
    return std::nullopt;
}

std::optional<Unit> unitOf(const QString& typed) {
    // Prefixes cover the singular, plural and short forms: "min", "mins" and "minutos" are all
    // minutes. The four begin with different letters, so their order has no effect.
    static const std::array<std::pair<QString, Unit>, 4> units = {{
        {QStringLiteral("min"), Unit::minute},
        {QStringLiteral("h"), Unit::hour},
        {QStringLiteral("dia"), Unit::day},
        {QStringLiteral("semana"), Unit::week},
    }};
    const QString folded = EventTitleParsing::normalizedParserWord(typed);
    for (const auto& [prefix, unit] : units) {
        if (folded.startsWith(prefix))
            return unit;
    }
    return std::nullopt;
}

using TimeItems = EventTitleAcceptedItems<EventTitleTimeMatch>;

void addRanges(const Regex& expression, const QString& title, TimeItems& times) {
    for (const RegexMatch& match : expression.matches(title)) {
        if (times.blocks(match.range()))
            continue;
        const auto start = match.captured(title, 1);
        const auto end = match.captured(title, 2);
        if (!start || !end)
            continue;
        const auto startTime = PortugueseEventTitleParser::parseTime(*start);
        const auto endTime = PortugueseEventTitleParser::parseTime(*end);
        // Both ends must be readable, or the whole phrase is passed over. An end before the start
        // is kept as typed: "das 22h às 2h" gives 22:00 and 2:00.
        if (startTime && endTime)
            times.add(match.range(), {*startTime, endTime});
    }
}

void addSingleTimes(const Regex& expression, const QString& title, TimeItems& times) {
    for (const RegexMatch& match : expression.matches(title)) {
        if (times.blocks(match.range()))
            continue;
        const auto value = match.captured(title, 1);
        if (!value)
            continue;
        // "às 25h" fits the expression but parseTime refuses the hour, so no item is added.
        if (const auto time = PortugueseEventTitleParser::parseTime(*value))
            times.add(match.range(), {*time, std::nullopt});
    }
}

// The day word before the part of the day ("hoje à noite") belongs to the date list, so the
// item covers only the part of the day with its linking word.
void addLinkedDayPeriods(const QString& title, TimeItems& times) {
    for (const RegexMatch& match : linkedDayPeriodExpression().matches(title)) {
        const TextRange period = match.range(1);
        const auto word = match.captured(title, 1);
        // Only the part of the day is tested. The day word in front is normally taken by a date
        // already, and testing the whole match would then block the phrase.
        if (!word || times.blocks(period))
            continue;
        if (const auto time = dayPeriodTime(*word))
            times.add(period, {*time, std::nullopt});
    }
}

void addStandaloneDayPeriods(const QString& title, TimeItems& times) {
    for (const RegexMatch& match : dayPeriodExpression().matches(title)) {
        if (times.blocks(match.range()))
            continue;
        const auto word = match.captured(title, 1);
        if (!word)
            continue;
        if (const auto time = dayPeriodTime(*word))
            times.add(match.range(), {*time, std::nullopt});
    }
}

std::vector<EventTitleInstructions::Item<EventTitleTimeMatch>>
timeMatches(const QString& title, std::span<const TextRange> excluding) {
    TimeItems times(excluding);
    // Ranges go first: once "das 14h às 16h" is taken, the single-time expressions cannot pick
    // "14h" or "16h" out of it again.
    addRanges(timeRangeExpression(), title, times);
    addRanges(markedTimeRangeExpression(), title, times);
    addSingleTimes(timeExpression(), title, times);
    addSingleTimes(bareHourExpression(), title, times);
    addLinkedDayPeriods(title, times);
    // A part of the day alone is the vaguest time a title can name; any other time wins.
    if (times.isEmpty())
        addStandaloneDayPeriods(title, times);
    return std::move(times).take();
}

// An amount of at least one and its unit, for starts ("em 20 min") and lengths
// ("por 2 horas") alike; `acceptsUnit` says which units the phrase may carry.
template <typename Info>
std::vector<EventTitleInstructions::Item<Info>> amountMatches(const Regex& expression,
                                                              const QString& title,
                                                              std::span<const TextRange> given,
                                                              bool (*acceptsUnit)(Unit)) {
    EventTitleAcceptedItems<Info> amounts(given);
    for (const RegexMatch& match : expression.matches(title)) {
        if (amounts.blocks(match.range()))
            continue;
        const auto value = groupInteger(match, title, 1);
        const auto unitWord = match.captured(title, 2);
        // "por 0 horas" is no length, and digits that groupInteger cannot turn into a number leave
        // the phrase unread.
        if (!value || *value < 1 || !unitWord)
            continue;
        const auto unit = unitOf(*unitWord);
        // The start and the length type both open with a value and a unit, so one initialiser
        // serves either.
        if (unit && acceptsUnit(*unit))
            amounts.add(match.range(), Info{{*value, *unit}});
    }
    return std::move(amounts).take();
}

// Starts are counted in minutes or hours; days and weeks pass through isAnyUnit, for lengths such
// as "por 2 semanas".
bool isClockUnit(Unit unit) {
    return unit == Unit::minute || unit == Unit::hour;
}

bool isAnyUnit(Unit) {
    return true;
}

} // namespace

// Built on the first call, which is thread-safe for a local static, and kept until the program
// ends, so its address may be handed out.
const PortugueseEventTitleParser& PortugueseEventTitleParser::shared() {
    static const PortugueseEventTitleParser parser;
    return parser;
}

std::optional<EventTitleTime> PortugueseEventTitleParser::parseTime(const QString& text) {
    static const std::array<QString, 6> suffixes = {
        QStringLiteral("horas"), QStringLiteral("hora"), QStringLiteral("hrs"),
        QStringLiteral("hr"),    QStringLiteral("hs"),   QStringLiteral("h"),
    };
    QString value = normalizedTimeValue(text);
    // With spaces already gone, this makes "meio-dia" and "meio dia" the same word.
    value.remove(u'-');
    if (value == u"meiodia")
        return EventTitleTime{12, 0};
    if (value == u"meianoite")
        return EventTitleTime{0, 0};
    // The unit has to go before the h is replaced, or "15h" would become "15:" with an empty
    // minute. "15 horas" is reduced to "15"; "9h30" ends in no unit, keeps its h and becomes
    // "9:30".
    for (const QString& suffix : suffixes) {
        if (value.endsWith(suffix)) {
            value.chop(suffix.size());
            break;
        }
    }
    value.replace(u'h', u':');
    return clockTime(value, std::nullopt);
}

EventTitleInstructions
PortugueseEventTitleParser::instructions(const QString& title, const Calendar& calendar,
                                         Date referenceDate, std::span<const TextRange> excluding,
                                         std::optional<TextRange> firstWordRange) const {
    EventTitleInstructions result;
    result.dates =
        PortugueseTitleDates::dateMatches(title, calendar, referenceDate, excluding, firstWordRange);

    // In "amanhã às 15h por 2h" the times yield 15:00 only: amountLeadBehind refuses the "2h"
    // after "por", which is left for the lengths below.
    const std::vector<TextRange> dateBlocked = rangesFollowedByItems(excluding, result.dates);
    result.times = timeMatches(title, dateBlocked);

    // Ranges of accepted times are added to the blocked ones, so a stretch already read as a time
    // cannot also be a relative start.
    result.relativeStarts = amountMatches<EventTitleRelativeStartMatch>(
        relativeStartExpression(), title, rangesFollowedByItems(dateBlocked, result.times),
        isClockUnit);
    // Lengths may share words with dates and times; only a relative start takes them away.
    result.durations = amountMatches<EventTitleDurationMatch>(
        durationExpression(), title, rangesFollowedByItems(excluding, result.relativeStarts),
        isAnyUnit);

    // Checked against the given exclusions alone, so an all-day phrase is reported even where it
    // overlaps a date or a time.
    for (const RegexMatch& match : allDayExpression().matches(title)) {
        if (!intersects(match.range(), excluding))
            result.allDayRanges.push_back(match.range());
    }
    return result;
}

} // namespace orvo::core
