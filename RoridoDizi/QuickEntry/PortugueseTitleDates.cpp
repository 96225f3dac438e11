#include "RoridoDizi/QuickEntry/PortugueseTitleDates.h"

#include "RoridoDizi/QuickEntry/EventTitleAcceptedItems.h"
#include "RoridoDizi/QuickEntry/EventTitleParsing.h"
#include "RoridoDizi/QuickEntry/TitlePatterns.h"

#include <algorithm>
#include <array>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::DateComponents;
using platform::Regex;
using platform::RegexMatch;
using platform::TextRange;

namespace {

constexpr const char* kSourceFile = "RoridoDizi/QuickEntry/PortugueseTitleDates";
const QString kLocaleIdentifier = QStringLiteral("pt_BR");
const QString kWeekdaySuffix = QStringLiteral("-feira");
const QString kFollowingLeadPrefix = QStringLiteral("proxim");

using DateItems = EventTitleAcceptedItems<EventTitleDateMatch>;

Regex pattern(const QString& text) {
    return caseInsensitiveTitlePattern(text, kSourceFile);
}

// A day-offset phrase: a fixed number of days, or (none) the number typed in group 1.
struct RelativeDay {
    Regex expression;
    std::optional<std::int64_t> days;
};

// "depois de amanhã" comes before "amanhã", so that the shorter phrase inside it is blocked.
const std::vector<RelativeDay>& dateExpressions() {
    static const std::vector<RelativeDay> expressions = {
        {pattern(QStringLiteral(R"(\b(?:em|daqui\s+a)\s+(?:uma|1)\s+semana(?![\p{L}\p{N}]))")), 7},
        {pattern(QStringLiteral(R"(\b(?:em|daqui\s+a)\s+(\d+)\s+dias?(?![\p{L}\p{N}]))")),
         std::nullopt},
        {pattern(QStringLiteral(R"(\bdepois\s+de\s+amanh[ãa](?![\p{L}\p{N}]))")), 2},
        {pattern(QStringLiteral(R"(\bontem(?![\p{L}\p{N}]))")), -1},
        {pattern(QStringLiteral(R"(\bamanh[ãa](?![\p{L}\p{N}]))")), 1},
        {pattern(QStringLiteral(R"(\bhoje(?![\p{L}\p{N}]))")), 0},
    };
    return expressions;
}

const Regex& namedDateExpression() {
    static const Regex expression = pattern(QStringLiteral(
        R"((?<![\p{L}\p{N}])(?:(?:no\s+)?dia\s+)?(\d{1,2})\s+(?:de\s+)?([\p{L}.]+)(?:\s+(?:de\s+)?(\d{4}))?(?![\p{L}\p{N}]))"));
    return expression;
}

// A street-type word that ends the text, bar white space: the date after it names a street.
const Regex& addressWordBefore() {
    static const Regex expression = pattern(QStringLiteral(
        R"((?<![\p{L}])(?:rua|r\.|av\.?|avenida|pra[çc]a|p[çc]a\.?|alameda|al\.|travessa|tv\.|rodovia|rod\.|estrada|largo|viaduto|ponte)\s*$)"));
    return expression;
}

// The day may not run on into an hour, a numeric date or a time ("dia 15h", "dia 15/03").
const Regex& dayOfMonthExpression() {
    static const Regex expression = pattern(QStringLiteral(
        R"((?<![\p{L}\p{N}])(?:no\s+)?dia\s+(\d{1,2})(?![\p{N}/.:h])(?![\p{L}\p{N}]))"));
    return expression;
}

const Regex& weekdayExpression() {
    static const Regex expression = pattern(QStringLiteral(
        R"(\b(na|no|nesta|neste|nessa|nesse|pr[óo]xim[ao]|segunda\s+que\s+vem)\s+([\p{L}-]+)(?![\p{L}\p{N}]))"));
    return expression;
}

const Regex& bareWeekdayExpression() {
    static const Regex expression = pattern(QStringLiteral(
        R"((?<![\p{L}\p{N}-])((?:domingo|segunda|ter[çc]a|quarta|quinta|sexta|s[áa]bado)(?:-feira)?)(?![\p{L}\p{N}]))"));
    return expression;
}

// The names typed most often; unlike the calendar's names they carry no "-feira".
const std::vector<EventTitleWeekdayCandidate>& shortWeekdays() {
    static const std::vector<EventTitleWeekdayCandidate> candidates = {
        {QStringLiteral("domingo"), 1, true}, {QStringLiteral("segunda"), 2, true},
        {QStringLiteral("terca"), 3, true},   {QStringLiteral("quarta"), 4, true},
        {QStringLiteral("quinta"), 5, true},  {QStringLiteral("sexta"), 6, true},
        {QStringLiteral("sabado"), 7, true},
    };
    return candidates;
}

// Folded, without a trailing "-feira": "Terça-Feira" gives "terca".
QString weekdayWord(const QString& typed) {
    QString word = EventTitleParsing::normalizedParserWord(typed);
    if (word.endsWith(kWeekdaySuffix))
        word.chop(kWeekdaySuffix.size());
    return word;
}

// A street word can only end the text before the date after blanks, so only the blanks and
// the longest street word ("travessa") before them are searched: searching the whole text
// before every date would make a title full of dates slow to read. The search stops at the
// date ("$" holds there), and its look-behind still sees the title before the searched part.
bool followsStreetWord(const QString& title, qsizetype location) {
    constexpr qsizetype longestStreetWord = 8;
    qsizetype blanksStart = location;
    while (blanksStart > 0 && title.at(blanksStart - 1).isSpace())
        --blanksStart;
    const qsizetype searchStart = std::max<qsizetype>(0, blanksStart - longestStreetWord);
    return addressWordBefore()
        .firstMatch(title, TextRange{searchStart, location - searchStart})
        .has_value();
}

void addRelativeDays(const QString& title, DateItems& dates) {
    for (const RelativeDay& relative : dateExpressions()) {
        for (const RegexMatch& match : relative.expression.matches(title)) {
            if (dates.blocks(match.range()))
                continue;
            const auto offset = relative.days ? relative.days : groupInteger(match, title, 1);
            if (offset)
                dates.add(match.range(), {.dayOffset = *offset});
        }
    }
}

void addNamedDates(const QString& title, const Calendar& calendar, DateItems& dates) {
    for (const RegexMatch& match : namedDateExpression().matches(title)) {
        if (dates.blocks(match.range()) || followsStreetWord(title, match.range().location))
            continue;
        const auto monthWord = match.captured(title, 2);
        const auto day = groupInteger(match, title, 1);
        if (!monthWord || !day)
            continue;
        const auto month = EventTitleParsing::monthNumber(*monthWord, calendar, kLocaleIdentifier);
        if (!month || *day < 1 || *day > 31)
            continue;
        std::optional<int> year;
        if (const auto typedYear = groupInteger(match, title, 3))
            year = static_cast<int>(*typedYear); // four digits at most
        dates.add(match.range(),
                  {.numericDate = EventTitleNumericDate{*month, static_cast<int>(*day), year}});
    }
}

void addDaysOfMonth(const QString& title, const Calendar& calendar, Date referenceDate,
                    DateItems& dates) {
    // Calendar arithmetic is the costly part of a day of the month, and a title can repeat
    // the same few days many times over; each day number is worked out once.
    std::array<std::optional<std::optional<EventTitleNumericDate>>, 100> knownDays;
    for (const RegexMatch& match : dayOfMonthExpression().matches(title)) {
        if (dates.blocks(match.range()))
            continue;
        const auto day = groupInteger(match, title, 1); // two digits at most
        if (!day || *day < 0 || *day >= static_cast<std::int64_t>(knownDays.size()))
            continue;
        auto& known = knownDays[static_cast<std::size_t>(*day)];
        if (!known)
            known = PortugueseTitleDates::nextDate(*day, referenceDate, calendar);
        if (*known)
            dates.add(match.range(), {.numericDate = **known});
    }
}

void addLedWeekdays(const QString& title, const Calendar& calendar, DateItems& dates) {
    std::vector<EventTitleWeekdayCandidate> candidates = shortWeekdays();
    const auto localized = EventTitleParsing::localizedWeekdayCandidates(calendar, kLocaleIdentifier);
    candidates.insert(candidates.end(), localized.begin(), localized.end());

    const auto isBlocked = [&](TextRange range) { return dates.blocks(range); };
    forEachLeadWordMatch(
        weekdayExpression(), title, 2, isBlocked, [&](const RegexMatch& match, TextRange stretch) {
            const auto lead = match.captured(title, 1);
            const auto word = match.captured(title, 2);
            if (!lead || !word)
                return false;
            const auto weekday =
                EventTitleParsing::typedWeekdayNumber(weekdayWord(*word), candidates);
            if (!weekday)
                return false;
            const auto occurrence =
                EventTitleParsing::normalizedParserWord(*lead).startsWith(kFollowingLeadPrefix)
                    ? EventTitleWeekdayOccurrence::following
                    : EventTitleWeekdayOccurrence::nearest;
            dates.add(stretch, {.weekday = EventTitleWeekday{*weekday, occurrence}});
            return true;
        });
}

// A title often starts with an ordinal or a name that spells a weekday ("Sexta reunião"),
// so the first word never gives a bare weekday, whatever the caller excluded.
void addBareWeekdays(const QString& title, std::optional<TextRange> firstWordRange,
                     DateItems& dates) {
    for (const RegexMatch& match : bareWeekdayExpression().matches(title)) {
        if (dates.blocks(match.range()))
            continue;
        const auto firstWordOverlap =
            firstWordRange ? firstWordRange->intersection(match.range()) : std::nullopt;
        if (firstWordOverlap && firstWordOverlap->length > 0)
            continue;
        const auto word = match.captured(title, 1);
        if (!word)
            continue;
        if (const auto weekday = EventTitleParsing::weekdayNumber(weekdayWord(*word), shortWeekdays()))
            dates.add(match.range(),
                      {.weekday = EventTitleWeekday{*weekday, EventTitleWeekdayOccurrence::nearest}});
    }
}

} // namespace

std::vector<EventTitleInstructions::Item<EventTitleDateMatch>>
PortugueseTitleDates::dateMatches(const QString& title, const Calendar& calendar,
                                  Date referenceDate, std::span<const TextRange> excluding,
                                  std::optional<TextRange> firstWordRange) {
    DateItems dates(excluding);
    addRelativeDays(title, dates);
    for (auto& item : EventTitleParsing::numericDateMatches(title, calendar, dates.blockedRanges()))
        dates.add(item.range, item.info);
    addNamedDates(title, calendar, dates);
    addDaysOfMonth(title, calendar, referenceDate, dates);
    addLedWeekdays(title, calendar, dates);
    addBareWeekdays(title, firstWordRange, dates);
    return std::move(dates).take();
}

std::optional<EventTitleNumericDate>
PortugueseTitleDates::nextDate(std::int64_t day, Date after, const Calendar& calendar) {
    if (day < 1 || day > 31)
        return std::nullopt;
    const Date referenceDay = calendar.startOfDay(after);
    const DateComponents start =
        calendar.components({CalendarComponent::year, CalendarComponent::month}, referenceDay);
    if (!start.year || !start.month)
        return std::nullopt;
    int year = *start.year;
    int month = *start.month;
    for (int attempt = 0; attempt < 12; ++attempt) {
        DateComponents wanted;
        wanted.year = year;
        wanted.month = month;
        wanted.day = static_cast<int>(day);
        // A month without the day carries over into the next one, which the day check sees.
        const auto candidate = calendar.date(wanted);
        if (candidate && calendar.component(CalendarComponent::day, *candidate) == day &&
            *candidate >= referenceDay)
            return EventTitleNumericDate{month, static_cast<int>(day), year};

        DateComponents firstOfMonth;
        firstOfMonth.year = year;
        firstOfMonth.month = month;
        firstOfMonth.day = 1;
        const auto first = calendar.date(firstOfMonth);
        const auto next = first ? calendar.dateByAdding(CalendarComponent::month, 1, *first)
                                : std::nullopt;
        if (!next)
            return std::nullopt;
        const DateComponents nextMonth =
            calendar.components({CalendarComponent::year, CalendarComponent::month}, *next);
        if (!nextMonth.year || !nextMonth.month)
            return std::nullopt;
        year = *nextMonth.year;
        month = *nextMonth.month;
    }
    return std::nullopt;
}

} // namespace orvo::core
