/*
 * Turns an English title into lists of matched stretches and their meanings, from which the parser
 * front picks. The searches for days, times and amounts skip a match that overlaps a range they
 * were given or one they have accepted, so an earlier pattern beats a later one and items come out
 * in pattern order, not title order. Days and times are searched independently of each other;
 * starts such as "in 20 minutes" come after both because they must avoid what both found. The
 * patterns are built on first use and shared by later calls.
 */
#include "RoridoDizi/QuickEntry/EnglishEventTitleParser.h"

#include "RoridoDizi/QuickEntry/TitlePatterns.h"
#include "RoridoDizi/TextHelpers.h"

#include <array>
#include <functional>
#include <vector>

namespace orvo::core {

using platform::Calendar;
using platform::Date;
using platform::Regex;
using platform::RegexMatch;
using platform::TextRange;

namespace {

constexpr const char* kSourceFile = "RoridoDizi/QuickEntry/EnglishEventTitleParser";
const QString kLocaleIdentifier = QStringLiteral("en_US");

template <typename Info> using Items = std::vector<EventTitleInstructions::Item<Info>>;

Regex pattern(const QString& text) {
    return caseInsensitiveTitlePattern(text, kSourceFile);
}

// A day phrase and the way to get its distance from the reference day. An offset without a value
// drops the match and leaves its stretch free for later patterns.
struct RelativeDay {
    Regex expression;
    std::function<std::optional<std::int64_t>(const RegexMatch&, const QString&)> offset;
};

// Wraps a constant in the signature that the "in 3 days" row needs, so dateMatches can treat the
// rows alike.
auto fixedOffset(std::int64_t days) {
    return
        [days](const RegexMatch&, const QString&) -> std::optional<std::int64_t> { return days; };
}

// Row order decides which phrase comes first in the list, and the first one sets the result:
// "today or tomorrow" yields the offset 1 item before the offset 0 item.
const std::vector<RelativeDay>& dateExpressions() {
    static const std::vector<RelativeDay> expressions = {
        {pattern(QStringLiteral(R"(\bin\s+(?:a|one)\s+week\b)")), fixedOffset(7)},
        {pattern(QStringLiteral(R"(\bin\s+(\d+)\s+days?\b)")),
         [](const RegexMatch& match, const QString& title) {
             return groupInteger(match, title, 1);
         }},
        {pattern(QStringLiteral(R"(\byesterday\b)")), fixedOffset(-1)},
        {pattern(QStringLiteral(R"(\btomorrow\b)")), fixedOffset(1)},
        {pattern(QStringLiteral(R"(\btoday\b)")), fixedOffset(0)},
    };
    return expressions;
}

// Month name first ("on March 5th, 2025") and day first ("5 March"), with the group numbers
// of month, day and year.
struct NamedDate {
    Regex expression;
    int monthGroup;
    int dayGroup;
    int yearGroup;
};

// The word group takes any letters and dots, so "Room 12" matches too and dateMatches has to check
// the word. The closing \b keeps "March 2025" from being read as March 20: after "20" another
// digit follows, so there is no boundary, and the day-first pattern can still read "5 March 2025"
// whole.
const std::array<NamedDate, 2>& namedDateExpressions() {
    static const std::array<NamedDate, 2> expressions = {
        NamedDate{
            pattern(QStringLiteral(
                R"((?<![\p{L}\p{N}])(?:on\s+)?([\p{L}.]+)\s+(\d{1,2})(?:st|nd|rd|th)?(?:,?\s+(\d{4}))?\b)")),
            1, 2, 3},
        NamedDate{
            pattern(QStringLiteral(
                R"((?<![\p{L}\p{N}])(?:on\s+)?(\d{1,2})(?:st|nd|rd|th)?\s+([\p{L}.]+)(?:\s+(\d{4}))?\b)")),
            2, 1, 3},
    };
    return expressions;
}

// A lead word is required, so a bare "Monday" is not read as a day. Group 1 is the lead word,
// group 2 any word at all, which dateMatches then compares with the weekday names.
const Regex& weekdayExpression() {
    static const Regex expression = pattern(QStringLiteral(R"(\b(on|at|next)\s+([\p{L}]+)\b)"));
    return expression;
}

// One time value in a capture group: a clock time with an optional meridiem or part of the
// day, or a word.
const QString& timeValue() {
    // The inner groups must stay non-capturing: the range pattern uses this text twice and reads
    // its ends as groups 1 and 2, so one more capture here would shift the second number.
    static const QString value = QStringLiteral(
        R"(((?:\d{1,2}(?::\d{2})?\s*(?:(?:a\.?m\.?|p\.?m\.?)|(?:in\s+the\s+(?:morning|evening)))?|noon|midnight)))");
    return value;
}

// The closing lookahead does the work of \b for values that end in a dot. With \b, "p.m." would
// match only up to "p.m" and leave its last dot in the title. It also refuses "at 100" instead of
// reading 10 out of it.
const Regex& timeRangeExpression() {
    static const Regex expression = pattern(QStringLiteral(R"(\b(?:from|at)\s+)") + timeValue() +
                                            QStringLiteral(R"(\s+(?:to|until)\s+)") + timeValue() +
                                            QStringLiteral(R"((?![\p{L}\p{N}]))"));
    return expression;
}

const Regex& timeExpression() {
    static const Regex expression =
        pattern(QStringLiteral(R"(\bat\s+)") + timeValue() + QStringLiteral(R"((?![\p{L}\p{N}]))"));
    return expression;
}

// The day word must be there but is not captured; group 1 is the part of the day alone, whose
// range timeMatches stores.
const Regex& linkedDayPeriodExpression() {
    static const Regex expression =
        pattern(QStringLiteral(R"(\b(?:today|tomorrow|yesterday)\s+(morning|evening)\b)"));
    return expression;
}

const Regex& dayPeriodExpression() {
    static const Regex expression = pattern(QStringLiteral(R"(\bin\s+the\s+(morning|evening)\b)"));
    return expression;
}

// Blanks before the unit are optional, so "in 20min" counts. Days and weeks are left out because
// dateExpressions reads "in 3 days" as a day offset.
const Regex& relativeStartExpression() {
    static const Regex expression =
        pattern(QStringLiteral(R"(\bin\s+(\d+)\s*(minutes?|mins?|hours?|hrs?)\b)"));
    return expression;
}

// The final \b forces the whole unit word to match, so "for 2 hourly calls" is not taken as two
// hours.
const Regex& durationExpression() {
    static const Regex expression =
        pattern(QStringLiteral(R"(\bfor\s+(\d+)\s*(minutes?|mins?|hours?|hrs?|days?|weeks?)\b)"));
    return expression;
}

const Regex& allDayExpression() {
    static const Regex expression = pattern(QStringLiteral(R"(\b(?:all|full)\s+day\b)"));
    return expression;
}

// The ranges a step may not overlap: what it was given, then what it has accepted.
class BlockedRanges {
public:
    explicit BlockedRanges(std::span<const TextRange> given)
        : ranges_(given.begin(), given.end()) {}
    bool blocks(TextRange range) const { return intersects(range, ranges_); }
    void add(TextRange range) { ranges_.push_back(range); }

private:
    std::vector<TextRange> ranges_;
};

// Fixed hours for a part of the day that stands without a clock time. In "8 in the evening" the
// phrase is handled by parseTime instead, where it acts as a meridiem.
std::optional<EventTitleTime> partOfDay(const QString& word) {
    const QString folded = EventTitleParsing::normalizedParserWord(word);
    if (folded == u"morning")
        return EventTitleTime{9, 0};
    if (folded == u"evening")
        return EventTitleTime{18, 0};
    return std::nullopt;
}

// Prefixes are enough because the amount patterns let through just a few spellings: "h" covers
// hour, hours, hr and hrs. A new unit in those patterns needs a prefix here that clashes with none
// of these, or amountMatches drops it.
std::optional<EventTitleDurationUnit> unitOf(const QString& word) {
    const QString folded = EventTitleParsing::normalizedParserWord(word);
    if (folded.startsWith(u"min"))
        return EventTitleDurationUnit::minute;
    if (folded.startsWith(u"h"))
        return EventTitleDurationUnit::hour;
    if (folded.startsWith(u"day"))
        return EventTitleDurationUnit::day;
    if (folded.startsWith(u"week"))
        return EventTitleDurationUnit::week;
    return std::nullopt;
}

// Reads one captured time value; no value means the phrase is no valid time and the caller must
// not accept it. Midnight is 0:00, the start of a day.
std::optional<EventTitleTime> parseTime(const QString& phrase) {
    const QString value = EventTitleParsing::normalizedTimeValue(phrase);
    if (value == u"noon")
        return EventTitleTime{12, 0};
    if (value == u"midnight")
        return EventTitleTime{0, 0};
    // The suffixes are spelled without blanks or dots and are compared with the normalized value,
    // so they must keep to the form normalizedTimeValue gives. No entry is the ending of another,
    // so their order does not matter.
    static const std::array<std::pair<QStringView, EventTitleMeridiem>, 4> suffixes = {{
        {u"am", EventTitleMeridiem::am},
        {u"pm", EventTitleMeridiem::pm},
        {u"inthemorning", EventTitleMeridiem::am},
        {u"intheevening", EventTitleMeridiem::pm},
    }};
    for (const auto& [suffix, meridiem] : suffixes) {
        // Cuts the suffix off and leaves the digits: "5pm" becomes "5" with the meridiem pm.
        if (value.endsWith(suffix))
            return EventTitleParsing::clockTime(value.chopped(suffix.size()), meridiem);
    }
    return EventTitleParsing::clockTime(value, std::nullopt);
}

// Four passes in order of precedence: relative days, numeric dates, named dates, weekdays. In "on
// Monday or tomorrow" the item for "tomorrow" therefore comes first, although it was typed last.
Items<EventTitleDateMatch> dateMatches(const QString& title, const Calendar& calendar,
                                       std::span<const TextRange> excluding) {
    Items<EventTitleDateMatch> items;
    BlockedRanges blocked(excluding);
    auto accept = [&](TextRange range, EventTitleDateMatch info) {
        items.push_back({range, std::move(info)});
        blocked.add(range);
    };

    for (const RelativeDay& relative : dateExpressions()) {
        for (const RegexMatch& match : relative.expression.matches(title)) {
            if (blocked.blocks(match.range()))
                continue;
            if (const auto offset = relative.offset(match, title))
                accept(match.range(), {.dayOffset = *offset});
        }
    }

    // The numeric reader wants a plain list of ranges, so the given ones and those of the relative
    // days are put together again here. Its matches are then accepted without a further overlap
    // test, which makes this list the one guard against overlaps.
    std::vector<TextRange> numericExcluding(excluding.begin(), excluding.end());
    for (const auto& item : items)
        numericExcluding.push_back(item.range);
    for (auto& item : EventTitleParsing::numericDateMatches(title, calendar, numericExcluding))
        accept(item.range, item.info);

    for (const NamedDate& named : namedDateExpressions()) {
        for (const RegexMatch& match : named.expression.matches(title)) {
            if (blocked.blocks(match.range()))
                continue;
            const auto monthWord = match.captured(title, named.monthGroup);
            if (!monthWord)
                continue;
            // Words that are no month end here without blocking anything: in "Meeting 5 March" the
            // month-first pattern stops at "Meeting 5", and the day-first pattern can still take
            // "5 March".
            const auto month =
                EventTitleParsing::monthNumber(*monthWord, calendar, kLocaleIdentifier);
            const auto day = groupInteger(match, title, named.dayGroup);
            // Checks the day against the longest month only. "30 February" passes here and is left
            // to dropImpossibleDates, which has the calendar to judge it.
            if (!month || !day || *day < 1 || *day > 31)
                continue;
            std::optional<int> year;
            // Without a typed year the field stays empty, and the reader of the date has to choose
            // one. The pattern allows four digits, so the value fits an int.
            if (const auto typedYear = groupInteger(match, title, named.yearGroup))
                year = static_cast<int>(*typedYear);
            accept(match.range(),
                   {.numericDate = EventTitleNumericDate{*month, static_cast<int>(*day), year}});
        }
    }

    const auto candidates =
        EventTitleParsing::localizedWeekdayCandidates(calendar, kLocaleIdentifier);
    // Looks at the live list by reference, so a weekday accepted in the callback below also counts
    // for the matches after it.
    const auto isBlocked = [&](TextRange range) { return blocked.blocks(range); };
    forEachLeadWordMatch(
        weekdayExpression(), title, 2, isBlocked, [&](const RegexMatch& match, TextRange stretch) {
            const auto lead = match.captured(title, 1);
            const auto word = match.captured(title, 2);
            if (!lead || !word)
                return false;
            // Returning false tells the helper that this word was not used; nothing has been
            // recorded by then. The item takes the stretch the helper hands over, not the range of
            // the match.
            const auto weekday = EventTitleParsing::typedWeekdayNumber(*word, candidates);
            if (!weekday)
                return false;
            // Matching ignores case, so "Next" has to be lowered before it is compared. "on" and
            // "at" both mean the nearest such day.
            const auto occurrence = lead->toLower() == u"next"
                                        ? EventTitleWeekdayOccurrence::following
                                        : EventTitleWeekdayOccurrence::nearest;
            accept(stretch, {.weekday = EventTitleWeekday{*weekday, occurrence}});
            return true;
        });
    return items;
}

Items<EventTitleTimeMatch> timeMatches(const QString& title, std::span<const TextRange> excluding) {
    Items<EventTitleTimeMatch> items;
    BlockedRanges blocked(excluding);
    auto accept = [&](TextRange range, EventTitleTimeMatch info) {
        items.push_back({range, info});
        blocked.add(range);
    };

    // Ranges go before single times. The other way round, "at 9" in "at 9 to 11" would be accepted
    // first and block the range, and the end time would be lost.
    for (const RegexMatch& match : timeRangeExpression().matches(title)) {
        if (blocked.blocks(match.range()))
            continue;
        const auto start = match.captured(title, 1);
        const auto end = match.captured(title, 2);
        if (!start || !end)
            continue;
        const auto startTime = parseTime(*start);
        const auto endTime = parseTime(*end);
        // Both ends must be readable. If one is not, the stretch stays unblocked and the next loop
        // may still take the start after "at" as a single time.
        if (startTime && endTime)
            accept(match.range(), {*startTime, endTime});
    }
    for (const RegexMatch& match : timeExpression().matches(title)) {
        if (blocked.blocks(match.range()))
            continue;
        const auto value = match.captured(title, 1);
        if (!value)
            continue;
        if (const auto time = parseTime(*value))
            accept(match.range(), {*time, std::nullopt});
    }
    // The day word before the period stays free for the date list.
    for (const RegexMatch& match : linkedDayPeriodExpression().matches(title)) {
        // Tests the whole match, day word included, though only the period is stored. In "Tomorrow
        // morning run" the first word is excluded by the caller, so "morning" is not read either.
        if (blocked.blocks(match.range()))
            continue;
        const auto word = match.captured(title, 1);
        if (!word)
            continue;
        if (const auto time = partOfDay(*word))
            accept(match.range(1), {*time, std::nullopt});
    }
    // Comes after the clock times, so "at 8 in the morning" is already blocked as one phrase and
    // does not add a second item for 9:00.
    for (const RegexMatch& match : dayPeriodExpression().matches(title)) {
        if (blocked.blocks(match.range()))
            continue;
        const auto word = match.captured(title, 1);
        if (!word)
            continue;
        if (const auto time = partOfDay(*word))
            accept(match.range(), {*time, std::nullopt});
    }
    return items;
}

// The range includes the lead word "in" or "for", so cutting it from the title leaves no stray
// word behind.
struct Amount {
    TextRange range;
    std::int64_t value;
    EventTitleDurationUnit unit;
};

// An amount of at least one and its unit, for starts ("in 20 minutes") and lengths
// ("for 2 hours") alike.
std::vector<Amount> amountMatches(const Regex& expression, const QString& title,
                                  std::span<const TextRange> given) {
    std::vector<Amount> amounts;
    BlockedRanges blocked(given);
    for (const RegexMatch& match : expression.matches(title)) {
        if (blocked.blocks(match.range()))
            continue;
        const auto value = groupInteger(match, title, 1);
        const auto unitWord = match.captured(title, 2);
        // "for 0 minutes" gives no item, so the phrase stays in the title as ordinary text.
        if (!value || *value < 1 || !unitWord)
            continue;
        const auto unit = unitOf(*unitWord);
        if (!unit)
            continue;
        amounts.push_back({match.range(), *value, *unit});
        blocked.add(match.range());
    }
    return amounts;
}

} // namespace

const EnglishEventTitleParser& EnglishEventTitleParser::shared() {
    static const EnglishEventTitleParser parser;
    return parser;
}

EventTitleInstructions
EnglishEventTitleParser::instructions(const QString& title, const Calendar& calendar,
                                      Date /*referenceDate*/, std::span<const TextRange> excluding,
                                      std::optional<TextRange> /*firstWordRange*/) const {
    EventTitleInstructions result;
    result.dates = dateMatches(title, calendar, excluding);
    // Must not be given the ranges of the dates: "tomorrow" is already claimed there, and
    // "tomorrow morning" would then be blocked as a whole and lose its 9:00.
    result.times = timeMatches(title, excluding);

    std::vector<TextRange> startBlocked(excluding.begin(), excluding.end());
    for (const auto& item : result.dates)
        startBlocked.push_back(item.range);
    for (const auto& item : result.times)
        startBlocked.push_back(item.range);
    for (const Amount& amount : amountMatches(relativeStartExpression(), title, startBlocked))
        result.relativeStarts.push_back({amount.range, {{amount.value, amount.unit}}});

    // Lengths are kept apart only from the ranges of the caller, not from the days, times or
    // starts found above.
    for (const Amount& amount : amountMatches(durationExpression(), title, excluding))
        result.durations.push_back({amount.range, {{amount.value, amount.unit}}});

    for (const RegexMatch& match : allDayExpression().matches(title)) {
        // Only the presence of a range matters for the result; the range itself serves to
        // highlight and remove the phrase.
        if (!intersects(match.range(), excluding))
            result.allDayRanges.push_back(match.range());
    }
    return result;
}

} // namespace orvo::core
