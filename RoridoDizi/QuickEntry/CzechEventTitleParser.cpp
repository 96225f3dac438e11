/*
 * Finds the dates, times, relative starts, lengths and all-day marks that a Czech event title
 * spells out, each with the range of the title it covers. instructions reads dates and times
 * independently, drops dates that lie inside a time, and reads the times once more with a looser
 * pattern if a date is left; relative starts then have to keep clear of both. Typed words and
 * table keys go through the same folding, so case and missing diacritics do not matter. The
 * patterns and tables are function-local statics, built on first use and shared by later calls.
 */
#include "RoridoDizi/QuickEntry/CzechEventTitleParser.h"

#include "RoridoDizi/QuickEntry/EventTitleAcceptedItems.h"
#include "RoridoDizi/QuickEntry/TitlePatterns.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/foundation/TextFolding.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace orvo::core {

using platform::Calendar;
using platform::Date;
using platform::Regex;
using platform::RegexMatch;
using platform::TextRange;

namespace {

constexpr const char* kSourceFile = "RoridoDizi/QuickEntry/CzechEventTitleParser";
const QString kLocaleIdentifier = QStringLiteral("cs_CZ");

template <typename Info> using Items = std::vector<EventTitleInstructions::Item<Info>>;

// The pattern with every word of it also accepted without diacritics: "večer" becomes
// "(?:večer|vecer)". An escape and the character after it are copied as they stand, so the
// letters of "\b", "\d" and "\p" never join a word.
QString acceptingUnaccentedSpelling(const QString& pattern) {
    QString widened;
    QString word;
    auto flushWord = [&] {
        if (word.isEmpty())
            return;
        const QString folded = platform::removingDiacritics(word);
        // The group keeps the alternation from splitting the whole pattern, and being
        // non-capturing it does not shift the group numbers read later. Inside square brackets
        // such a group would be taken as plain characters, so the patterns must keep accented
        // letters out of character classes.
        widened += folded == word ? word : u"(?:" + word + u'|' + folded + u')';
        word.clear();
    };
    for (qsizetype index = 0; index < pattern.size(); ++index) {
        const QChar character = pattern.at(index);
        if (character == u'\\') {
            flushWord();
            widened += character;
            if (index + 1 < pattern.size())
                widened += pattern.at(++index);
        } else if (character.isLetter()) {
            word += character;
        } else {
            flushWord();
            widened += character;
        }
    }
    // A word that runs to the end of the pattern has nothing after it to flush it.
    flushWord();
    return widened;
}

Regex pattern(const QString& text) {
    return caseInsensitiveTitlePattern(acceptingUnaccentedSpelling(text), kSourceFile);
}

// A day-offset phrase: a fixed number of days, or (none) the number typed in group 1.
struct RelativeDay {
    Regex expression;
    std::optional<std::int64_t> days;
};

const std::vector<RelativeDay>& dateExpressions() {
    // "za týden", "za jeden týden" and "za 1 týden" all mean 7 days, so that pattern captures
    // nothing. "za 3 dny" has no fixed number, and dateMatches reads the 3 from group 1.
    static const std::vector<RelativeDay> expressions = {
        {pattern(QStringLiteral(R"(\bza\s+(?:(?:jeden|1)\s+)?týden\b)")), 7},
        {pattern(QStringLiteral(R"(\bza\s+(\d+)\s+(?:den|dny|dnů|dní)\b)")), std::nullopt},
        {pattern(QStringLiteral(R"(\bvčera\b)")), -1},
        {pattern(QStringLiteral(R"(\bzítra\b)")), 1},
        {pattern(QStringLiteral(R"(\bdnes\b)")), 0},
    };
    return expressions;
}

// One time value in a capture group: a clock time with an optional meridiem or part of the
// day, noon or midnight. The group stays open for the closing piece.
const QString& timeValue() {
    // "půlnoc" is tried before "půlnoci", yet the longer word still matches: the check in
    // closingPiece rejects the "i" left over, and the expression goes back to the next
    // alternative.
    static const QString value = QStringLiteral(
        R"((?:\d{1,2}(?:[.:]\d{2})?\s*(?:(?:a\.?m\.?|p\.?m\.?)|(?:ráno|dopoledne|odpoledne|večer))?|poledne|půlnoc|půlnoci))");
    return value;
}

// Closes the group that the caller's pattern opened and allows no letter or digit right after it,
// so "v 100" is not read as 10 o'clock. A \b would not do the same, as it would leave the last
// full stop of "a.m." outside the match.
const QString& closingPiece() {
    static const QString piece = QStringLiteral(R"()(?![\p{L}\p{N}]))");
    return piece;
}

// "od 9 do 11" gives "9" in group 1 and "11" in group 2. The opening word may also be "v" or "ve",
// so a range can begin just like a single time.
const Regex& timeRangeExpression() {
    static const Regex expression =
        pattern(QStringLiteral(R"(\b(?:od|v|ve)\s+()") + timeValue() +
                QStringLiteral(R"()\s+do\s+()") + timeValue() + closingPiece());
    return expression;
}

const Regex& timeExpression() {
    static const Regex expression =
        pattern(QStringLiteral(R"(\b(?:v|ve)\s+()") + timeValue() + closingPiece());
    return expression;
}

// Midnight takes the preposition "o", which timeExpression does not accept. The word is captured
// so that addSingleTimes can read it from group 1 like other times.
const Regex& midnightExpression() {
    static const Regex expression = pattern(QStringLiteral(R"(\bo\s+(půlnoci)\b)"));
    return expression;
}

const Regex& linkedDayPeriodExpression() {
    static const Regex expression =
        pattern(QStringLiteral(R"(\b(?:dnes|zítra|včera)\s+(ráno|dopoledne|odpoledne|večer)\b)"));
    return expression;
}

const Regex& dayPeriodExpression() {
    static const Regex expression =
        pattern(QStringLiteral(R"(\b(ráno|dopoledne|odpoledne|večer)\b)"));
    return expression;
}

const Regex& relativeStartExpression() {
    static const Regex expression = pattern(QStringLiteral(
        R"(\bza\s+(\d+)\s*(min(?:\.?|ut(?:a|u|y)?)|hod(?:\.?|in(?:a|u|y)?))(?![\p{L}\p{N}]))"));
    return expression;
}

// "dne 5. května 2025" gives "5", "května" and "2025". Any word fits in the month's place, as in
// "3 lidé", so a match counts only once monthNumber has recognised the word.
const Regex& namedDateExpression() {
    static const Regex expression = pattern(QStringLiteral(
        R"((?<![\p{L}\p{N}])(?:dne\s+)?(\d{1,2})\.?\s+([\p{L}.]+)(?:\s+(\d{4}))?\b)"));
    return expression;
}

// Group 2 takes any word after the lead word; dateMatches decides whether it is a weekday.
const Regex& weekdayExpression() {
    static const Regex expression = pattern(QStringLiteral(R"(\b(v|ve|příští)\s+([\p{L}]+)\b)"));
    return expression;
}

const Regex& durationExpression() {
    static const Regex expression = pattern(QStringLiteral(
        R"(\bna\s+(\d+)\s*(min(?:\.?|ut(?:a|u|y)?)|hod(?:\.?|in(?:a|u|y)?)|den|dny|dnů|dní|týden|týdny|týdnů)(?![\p{L}\p{N}]))"));
    return expression;
}

const Regex& allDayExpression() {
    static const Regex expression =
        pattern(QStringLiteral(R"(\b(?:na\s+celý\s+den|celý\s+den|celodenní)\b)"));
    return expression;
}

// A decimal point between digits, which Czech writes in times ("10.30").
const Regex& decimalPointExpression() {
    static const Regex expression =
        titlePattern(QStringLiteral(R"((?<=\d)\.(?=\d))"), {}, kSourceFile);
    return expression;
}

// Folded, without spaces, "10.30" as "10:30" and no other full stops: "7 Večer" gives
// "7vecer", "a.m." gives "am".
QString timeNormalized(const QString& text) {
    QString value = EventTitleParsing::normalizedParserWord(text);
    value.remove(u' ');
    // This must come before the remaining full stops are removed, or "10.30" would end as "1030"
    // instead of "10:30".
    value = decimalPointExpression().replacingMatches(value, QStringLiteral(":"));
    value.remove(u'.');
    return value;
}

// A table key as typed words are looked up: folded, without full stops at either end.
QString keyFolded(const QString& word) {
    // Table keys and typed words both pass through here, so the "min." a pattern captures finds
    // the key "min".
    QString key = EventTitleParsing::normalizedParserWord(word);
    qsizetype start = 0;
    qsizetype end = key.size();
    while (start < end && key.at(start) == u'.')
        ++start;
    while (end > start && key.at(end - 1) == u'.')
        --end;
    return key.sliced(start, end - start);
}

// The table under its folded keys; of two keys that fold alike, the first stays.
template <typename Value>
std::map<QString, Value> foldedKeys(std::initializer_list<std::pair<QString, Value>> entries) {
    std::map<QString, Value> table;
    for (const auto& [word, value] : entries)
        table.try_emplace(keyFolded(word), value);
    return table;
}

// Time words, time-normalised as typed values are.
struct TimeWords {
    QString noon = timeNormalized(QStringLiteral("poledne"));
    std::array<QString, 2> midnight = {timeNormalized(QStringLiteral("půlnoc")),
                                       timeNormalized(QStringLiteral("půlnoci"))};
    std::array<QString, 2> morningSuffixes = {timeNormalized(QStringLiteral("ráno")),
                                              timeNormalized(QStringLiteral("dopoledne"))};
    std::array<QString, 2> eveningSuffixes = {timeNormalized(QStringLiteral("odpoledne")),
                                              timeNormalized(QStringLiteral("večer"))};
};

const TimeWords& timeWords() {
    static const TimeWords words;
    return words;
}

// Morning ("ráno") is read as 9:00, as the later morning "dopoledne" is.
const std::map<QString, EventTitleTime>& dayPeriodTimes() {
    static const auto table = foldedKeys<EventTitleTime>({
        {QStringLiteral("ráno"), {9, 0}},
        {QStringLiteral("dopoledne"), {9, 0}},
        {QStringLiteral("odpoledne"), {15, 0}},
        {QStringLiteral("večer"), {18, 0}},
    });
    return table;
}

const std::map<QString, EventTitleDurationUnit>& durationUnits() {
    using Unit = EventTitleDurationUnit;
    // Holds each unit word that the start and length patterns can capture. A word added to a
    // pattern but not here would match and then be dropped, because lookUp finds no unit for it.
    static const auto table = foldedKeys<Unit>({
        {QStringLiteral("min"), Unit::minute},
        {QStringLiteral("minuta"), Unit::minute},
        {QStringLiteral("minutu"), Unit::minute},
        {QStringLiteral("minuty"), Unit::minute},
        {QStringLiteral("minut"), Unit::minute},
        {QStringLiteral("hod"), Unit::hour},
        {QStringLiteral("hodina"), Unit::hour},
        {QStringLiteral("hodinu"), Unit::hour},
        {QStringLiteral("hodiny"), Unit::hour},
        {QStringLiteral("hodin"), Unit::hour},
        {QStringLiteral("den"), Unit::day},
        {QStringLiteral("dny"), Unit::day},
        {QStringLiteral("dní"), Unit::day},
        {QStringLiteral("dnů"), Unit::day},
        {QStringLiteral("týden"), Unit::week},
        {QStringLiteral("týdny"), Unit::week},
        {QStringLiteral("týdnů"), Unit::week},
    });
    return table;
}

const QString& followingWeekdayWord() {
    static const QString word = EventTitleParsing::normalizedParserWord(QStringLiteral("příští"));
    return word;
}

// "ve středu", "v neděli", "v sobotu": the accusative forms the calendar's names lack.
const std::vector<EventTitleWeekdayCandidate>& accusativeWeekdays() {
    // Weekdays are numbered from Sunday as 1, which makes Wednesday 4 and Saturday 7.
    static const std::vector<EventTitleWeekdayCandidate> candidates = {
        {EventTitleParsing::normalizedParserWord(QStringLiteral("neděli")), 1, true},
        {EventTitleParsing::normalizedParserWord(QStringLiteral("středu")), 4, true},
        {EventTitleParsing::normalizedParserWord(QStringLiteral("sobotu")), 7, true},
    };
    return candidates;
}

template <typename Value>
std::optional<Value> lookUp(const std::map<QString, Value>& table, const QString& word) {
    const auto found = table.find(keyFolded(word));
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

template <std::size_t N>
const QString* suffixOf(const QString& value, const std::array<QString, N>& suffixes) {
    const auto found = std::find_if(suffixes.begin(), suffixes.end(),
                                    [&](const QString& suffix) { return value.endsWith(suffix); });
    return found == suffixes.end() ? nullptr : &*found;
}

// Tries whole words first, then endings, and last a bare clock time. "7 večer" becomes "7vecer",
// loses its ending and reaches clockTime as "7" with pm; "10.30" reaches it as "10:30" with no
// meridiem.
std::optional<EventTitleTime> parseTime(const QString& typed) {
    const TimeWords& words = timeWords();
    const QString value = timeNormalized(typed);
    // The whole value is compared, not its ending: "10dopoledne" also ends in "poledne" and has to
    // go on to the morning suffixes.
    if (value == words.noon)
        return EventTitleTime{12, 0};
    if (std::find(words.midnight.begin(), words.midnight.end(), value) != words.midnight.end())
        return EventTitleTime{0, 0};
    if (value.endsWith(u"am"))
        return EventTitleParsing::clockTime(value.chopped(2), EventTitleMeridiem::am);
    if (value.endsWith(u"pm"))
        return EventTitleParsing::clockTime(value.chopped(2), EventTitleMeridiem::pm);
    if (const QString* suffix = suffixOf(value, words.morningSuffixes))
        return EventTitleParsing::clockTime(value.chopped(suffix->size()), EventTitleMeridiem::am);
    if (const QString* suffix = suffixOf(value, words.eveningSuffixes))
        return EventTitleParsing::clockTime(value.chopped(suffix->size()), EventTitleMeridiem::pm);
    return EventTitleParsing::clockTime(value, std::nullopt);
}

// Tries day-offset phrases, then numeric dates, then dates with a month name, then weekdays. Each
// step leaves alone the ranges that dates already blocks, so moving a step changes which reading
// wins.
Items<EventTitleDateMatch> dateMatches(const QString& title, const Calendar& calendar,
                                       std::span<const TextRange> excluding) {
    EventTitleAcceptedItems<EventTitleDateMatch> dates(excluding);

    for (const RelativeDay& relative : dateExpressions()) {
        for (const RegexMatch& match : relative.expression.matches(title)) {
            if (dates.blocks(match.range()))
                continue;
            const auto offset = relative.days ? relative.days : groupInteger(match, title, 1);
            if (offset)
                dates.add(match.range(), {.dayOffset = *offset});
        }
    }

    // The numeric search gets the blocked ranges up front, which is why its results are added
    // without asking blocks again.
    for (auto& item : EventTitleParsing::numericDateMatches(title, calendar, dates.blockedRanges()))
        dates.add(item.range, item.info);

    for (const RegexMatch& match : namedDateExpression().matches(title)) {
        if (dates.blocks(match.range()))
            continue;
        const auto monthWord = match.captured(title, 2);
        const auto day = groupInteger(match, title, 1);
        // Only the span from 1 to 31 is checked, before the month is known. A "45" in front of a
        // word is dropped here.
        if (!monthWord || !day || *day < 1 || *day > 31)
            continue;
        const auto month = EventTitleParsing::monthNumber(*monthWord, calendar, kLocaleIdentifier);
        if (!month)
            continue;
        // Stays empty when the title names no year, and the date is then passed on without one.
        std::optional<int> year;
        if (const auto typedYear = groupInteger(match, title, 3))
            year = static_cast<int>(*typedYear);
        dates.add(match.range(),
                  {.numericDate = EventTitleNumericDate{*month, static_cast<int>(*day), year}});
    }

    auto candidates = EventTitleParsing::localizedWeekdayCandidates(calendar, kLocaleIdentifier);
    // Added to the calendar's own weekday names so that both kinds go through the same
    // weekdayNumber lookup.
    candidates.insert(candidates.end(), accusativeWeekdays().begin(), accusativeWeekdays().end());
    const auto isBlocked = [&](TextRange range) { return dates.blocks(range); };
    forEachLeadWordMatch(
        weekdayExpression(), title, 2, isBlocked, [&](const RegexMatch& match, TextRange stretch) {
            const auto lead = match.captured(title, 1);
            const auto word = match.captured(title, 2);
            // False turns a stretch down, and true is returned only after its weekday was added.
            if (!lead || !word)
                return false;
            // Czech inflects the names at their ends ("ve středě"), so the whole forgiving
            // reading stays here.
            const auto weekday = EventTitleParsing::weekdayNumber(*word, candidates);
            if (!weekday)
                return false;
            // "příští pátek" asks for the following Friday, while "v pátek" asks for the nearest
            // one. The lead word is normalised first, so "Pristi" counts too.
            const auto occurrence =
                EventTitleParsing::normalizedParserWord(*lead) == followingWeekdayWord()
                    ? EventTitleWeekdayOccurrence::following
                    : EventTitleWeekdayOccurrence::nearest;
            dates.add(stretch, {.weekday = EventTitleWeekday{*weekday, occurrence}});
            return true;
        });
    return std::move(dates).take();
}

// Single times of one pattern, read from group 1.
void addSingleTimes(const Regex& expression, const QString& title,
                    EventTitleAcceptedItems<EventTitleTimeMatch>& times) {
    for (const RegexMatch& match : expression.matches(title)) {
        if (times.blocks(match.range()))
            continue;
        const auto value = match.captured(title, 1);
        if (!value)
            continue;
        if (const auto time = parseTime(*value))
            times.add(match.range(), {*time, std::nullopt});
    }
}

// A part of the day alone ("ráno") only counts when the title names a day, and never
// inside a day word's own part of the day ("zítra večer").
Items<EventTitleTimeMatch> timeMatches(const QString& title, bool hasDateInstruction,
                                       std::span<const TextRange> excluding) {
    // Collected up front for the last pass, which must turn down the "večer" in "zítra večer" even
    // if the linked pass did not add it.
    std::vector<TextRange> linkedRanges;
    for (const RegexMatch& match : linkedDayPeriodExpression().matches(title))
        linkedRanges.push_back(match.range());

    EventTitleAcceptedItems<EventTitleTimeMatch> times(excluding);
    // Ranges go before single times because timeExpression also matches the "v 9" in "v 9 do 11";
    // the whole range has to be taken by then.
    for (const RegexMatch& match : timeRangeExpression().matches(title)) {
        if (times.blocks(match.range()))
            continue;
        const auto start = match.captured(title, 1);
        const auto end = match.captured(title, 2);
        if (!start || !end)
            continue;
        const auto startTime = parseTime(*start);
        const auto endTime = parseTime(*end);
        // Both ends must be readable, otherwise no range is added and the single-time patterns
        // below still get to look at the text.
        if (startTime && endTime)
            times.add(match.range(), {*startTime, endTime});
    }
    addSingleTimes(timeExpression(), title, times);
    addSingleTimes(midnightExpression(), title, times);

    // The day word before the part of the day stays free for the date list.
    for (const RegexMatch& match : linkedDayPeriodExpression().matches(title)) {
        if (times.blocks(match.range()))
            continue;
        const auto word = match.captured(title, 1);
        if (!word)
            continue;
        if (const auto time = lookUp(dayPeriodTimes(), *word))
            times.add(match.range(1), {*time, std::nullopt});
    }

    if (hasDateInstruction) {
        for (const RegexMatch& match : dayPeriodExpression().matches(title)) {
            if (times.blocks(match.range()) || intersects(match.range(), linkedRanges))
                continue;
            const auto word = match.captured(title, 1);
            if (!word)
                continue;
            if (const auto time = lookUp(dayPeriodTimes(), *word))
                times.add(match.range(), {*time, std::nullopt});
        }
    }
    return std::move(times).take();
}

// An amount of at least one and its unit, for starts ("za 30 min") and lengths
// ("na 2 hodiny") alike.
template <typename Info>
Items<Info> relativeStartMatches(const Regex& expression, const QString& title,
                                 std::span<const TextRange> given) {
    EventTitleAcceptedItems<Info> amounts(given);
    for (const RegexMatch& match : expression.matches(title)) {
        if (amounts.blocks(match.range()))
            continue;
        const auto value = groupInteger(match, title, 1);
        const auto unitWord = match.captured(title, 2);
        if (!value || *value < 1 || !unitWord)
            continue;
        if (const auto unit = lookUp(durationUnits(), *unitWord))
            amounts.add(match.range(), Info{{*value, *unit}});
    }
    return std::move(amounts).take();
}

// An overlap as long as inner means that all of inner is covered: "10.30" lies within "v 10.30".
// Ranges that merely touch or partly overlap do not count.
bool liesWithin(TextRange inner, TextRange outer) {
    const auto overlap = inner.intersection(outer);
    return overlap && overlap->length == inner.length;
}

template <typename Info>
void appendRanges(std::vector<TextRange>& ranges, const Items<Info>& items) {
    for (const auto& item : items)
        ranges.push_back(item.range);
}

} // namespace

const CzechEventTitleParser& CzechEventTitleParser::shared() {
    static const CzechEventTitleParser parser;
    return parser;
}

EventTitleInstructions
CzechEventTitleParser::instructions(const QString& title, const Calendar& calendar,
                                    Date /*referenceDate*/, std::span<const TextRange> excluding,
                                    std::optional<TextRange> /*firstWordRange*/) const {
    EventTitleInstructions result;
    // Dates and times are read without knowledge of each other, so the same stretch can turn up in
    // both lists until the step below sorts it out.
    result.dates = dateMatches(title, calendar, excluding);
    result.times = timeMatches(title, false, excluding);

    // A date written inside a time ("v 10.30") is the time's, not a day.
    std::erase_if(result.dates, [&](const auto& date) {
        return std::any_of(result.times.begin(), result.times.end(),
                           [&](const auto& time) { return liesWithin(date.range, time.range); });
    });

    // Has to follow the removal above, or a "10.30" mistaken for a date would let the looser
    // part-of-day pattern in.
    if (!result.dates.empty()) {
        std::vector<TextRange> claimed(excluding.begin(), excluding.end());
        // The times already found are claimed so that the second reading does not return them
        // again. In "v pátek ráno" the first reading finds no time, and this one adds "ráno" as
        // 9:00.
        appendRanges(claimed, result.times);
        auto dayParts = timeMatches(title, true, claimed);
        result.times.insert(result.times.end(), dayParts.begin(), dayParts.end());
    }

    // A relative start gives way to dates and times alike, so it is read only after both lists are
    // final.
    std::vector<TextRange> startBlocked(excluding.begin(), excluding.end());
    appendRanges(startBlocked, result.dates);
    appendRanges(startBlocked, result.times);
    result.relativeStarts = relativeStartMatches<EventTitleRelativeStartMatch>(
        relativeStartExpression(), title, startBlocked);
    // Only the caller's excluded ranges are kept out here, so a length may overlap a date or time
    // found above. The all-day marks below follow the same rule.
    result.durations =
        relativeStartMatches<EventTitleDurationMatch>(durationExpression(), title, excluding);

    for (const RegexMatch& match : allDayExpression().matches(title)) {
        if (!intersects(match.range(), excluding))
            result.allDayRanges.push_back(match.range());
    }
    return result;
}

} // namespace orvo::core
