/*
 * Runs one title through a language reader and builds the answer shown to the user, on a worker
 * thread through parse or directly through parseSynchronously. The "/name" tokens are found first
 * and, with the first word, kept from the reader. Dates the calendar does not have are then
 * dropped, the first item of each list fills the fields, and the ranges of all items are cut from
 * the title. Dropping must come before the other two, or an impossible date would decide the
 * result and vanish from the text.
 */
#include "RoridoDizi/QuickEntry/EventTitleParser.h"

#include "RoridoDizi/QuickEntry/EventTitleParsing.h"
#include "RoridoDizi/QuickEntry/TitlePatterns.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/async/RunOnWorkerThread.h"

#include <algorithm>
#include <vector>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::RegexMatch;
using platform::TextRange;

namespace {

constexpr const char* kTitleParserSource = "RoridoDizi/QuickEntry/EventTitleParser";

// A chain of "/name" tokens that reaches the end of the title; the last name runs to the
// end, spaces included.
const platform::Regex& calendarExpression() {
    // Group 1 is the token with its slash, group 2 the name. The lookahead leaves the blank before
    // the next slash unconsumed, because the next match needs it as its own start: "Lunch /Work
    // /My Team" gives "/Work" and "/My Team". A name cannot cross a slash, so "Lunch /Work 1/2"
    // gives no token.
    static const platform::Regex expression = caseInsensitiveTitlePattern(
        QStringLiteral(R"((?:^|\s)(/([^/\n]+?))(?=\s+(?=/)|\s*$))"), kTitleParserSource);
    return expression;
}

const platform::Regex& firstWordExpression() {
    static const platform::Regex expression =
        titlePattern(QStringLiteral(R"(\S+)"), {}, kTitleParserSource);
    return expression;
}

// Collapsing blanks is linear, so it runs on any length the regular-expression layer takes:
// a title too long to be read still comes back tidied.
const platform::Regex& whiteSpaceRuns() {
    static const platform::Regex expression(QStringLiteral(R"(\s+)"));
    return expression;
}

struct SlashToken {
    TextRange range;
    QString query;
};

// An overlap of length zero does not count, so ranges that merely touch are kept apart.
bool shareCodeUnit(TextRange a, TextRange b) {
    const auto overlap = a.intersection(b);
    return overlap && overlap->length > 0;
}

std::vector<SlashToken> slashTokens(const QString& title, std::optional<TextRange> firstWord) {
    std::vector<SlashToken> tokens;
    for (const RegexMatch& match : calendarExpression().matches(title)) {
        const TextRange token = match.range(1);
        // A slash word that opens the title is the title, not a calendar: in "/Work lunch" the
        // token covers the first word and is skipped.
        if (!token.isFound() || (firstWord && shareCodeUnit(token, *firstWord)))
            continue;
        const auto name = match.captured(title, 2);
        if (!name)
            continue;
        const QString query = trimmed(*name);
        // A slash followed by blanks alone matches the pattern but names nothing, so it stays in
        // the title.
        if (query.isEmpty())
            continue;
        tokens.push_back({token, query});
    }
    return tokens;
}

// A typed day is real when the calendar gives back the same year, month and day for it.
bool isRealDay(const EventTitleNumericDate& date, const Calendar& calendar, Date referenceDate) {
    platform::DateComponents components;
    // A date typed without a year is tested in the year of the reference date, so "29 February" is
    // kept or dropped depending on that year.
    components.year =
        date.year.value_or(calendar.component(CalendarComponent::year, referenceDate));
    components.month = date.month;
    components.day = date.day;
    const auto day = calendar.date(components);
    if (!day)
        return false;
    const auto back = calendar.components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day}, *day);
    // Catches a calendar that rolls over instead of refusing: if 30 February comes back as a day
    // in March, the month is 3 instead of 2 and the date is not real.
    return back.year == components.year && back.month == date.month && back.day == date.day;
}

void dropImpossibleDates(EventTitleInstructions& instructions, const Calendar& calendar,
                         Date referenceDate) {
    std::erase_if(instructions.dates, [&](const auto& item) {
        return item.info.numericDate && !isRealDay(*item.info.numericDate, calendar, referenceDate);
    });
}

// The order of these loops is the order of kinds that start at the same place, since the later
// sort is stable. Relative starts are highlighted as times.
std::vector<EventTitleToken> tokensOf(const std::vector<SlashToken>& slashes,
                                      const EventTitleInstructions& instructions) {
    std::vector<EventTitleToken> tokens;
    for (const SlashToken& slash : slashes)
        tokens.push_back({EventTitleTokenKind::calendar, slash.range});
    for (const auto& item : instructions.dates)
        tokens.push_back({EventTitleTokenKind::date, item.range});
    for (const auto& item : instructions.times)
        tokens.push_back({EventTitleTokenKind::time, item.range});
    for (const auto& item : instructions.relativeStarts)
        tokens.push_back({EventTitleTokenKind::time, item.range});
    for (const auto& item : instructions.durations)
        tokens.push_back({EventTitleTokenKind::duration, item.range});
    for (const TextRange& range : instructions.allDayRanges)
        tokens.push_back({EventTitleTokenKind::allDay, range});
    return tokens;
}

// The title without the union of the token ranges, blanks collapsed and ends trimmed. A range
// that does not lie inside the title is left in.
QString removing(const std::vector<EventTitleToken>& tokens, const QString& title) {
    // Marks code units instead of cutting ranges one by one, so overlapping tokens do no harm and
    // no position shifts while others are still to be removed.
    std::vector<bool> removed(static_cast<std::size_t>(title.size()), false);
    for (const EventTitleToken& token : tokens) {
        const TextRange range = token.range;
        if (!range.isFound() || range.location < 0 || range.length < 0 ||
            range.end() > title.size())
            continue;
        std::fill_n(removed.begin() + range.location, range.length, true);
    }
    QString kept;
    kept.reserve(title.size());
    for (qsizetype index = 0; index < title.size(); ++index) {
        if (!removed[static_cast<std::size_t>(index)])
            kept.append(title.at(index));
    }
    // Cutting leaves the blanks around each phrase: "Lunch tomorrow at 13:00 with Rita" becomes
    // "Lunch", three blanks and "with Rita" before they are collapsed into one.
    return trimmed(whiteSpaceRuns().replacingMatches(kept, QStringLiteral(" ")));
}

void takeDecidingFields(EventTitleParseResult& result, const EventTitleInstructions& instructions) {
    if (!instructions.dates.empty()) {
        // The day fields are taken from one phrase together, never mixed from several.
        const EventTitleDateMatch& first = instructions.dates.front().info;
        result.dayOffset = first.dayOffset;
        result.numericDate = first.numericDate;
        result.weekday = first.weekday;
    }
    if (!instructions.times.empty()) {
        result.time = instructions.times.front().info.time;
        result.endTime = instructions.times.front().info.endTime;
    } else if (!instructions.dates.empty()) {
        // Used only when no time phrase was found, so an explicit clock time beats one carried by
        // a day phrase. Later day phrases are not searched for a time.
        result.time = instructions.dates.front().info.time;
    }
    if (!instructions.relativeStarts.empty())
        result.relativeStart = instructions.relativeStarts.front().info.relativeStart;
    if (!instructions.durations.empty())
        result.duration = instructions.durations.front().info.duration;
    result.isAllDay = !instructions.allDayRanges.empty();
}

} // namespace

// The parameters are taken by value because the work outlives the call: they are moved into the
// lambda, so the worker thread reads its own title and calendar and not the caller's.
QCoro::Task<EventTitleParseResult> EventTitleParser::parse(QString title, Calendar calendar,
                                                           Date referenceDate,
                                                           EventTitleParserLanguage language) {
    // The task is made in a statement of its own: g++ 12 destroys the by-value arguments
    // of a coroutine called inside a co_await expression twice.
    QCoro::Task<EventTitleParseResult> work = platform::runOnWorkerThread(
        [title = std::move(title), calendar = std::move(calendar), referenceDate, language] {
            return parseSynchronously(title, calendar, referenceDate, language);
        });
    co_return co_await std::move(work);
}

EventTitleParseResult EventTitleParser::parseSynchronously(const QString& title,
                                                           const Calendar& calendar,
                                                           Date referenceDate,
                                                           EventTitleParserLanguage language) {
    return parseSynchronously(title, calendar, referenceDate, parser(language));
}

// The reader may be null; then just the "/name" tokens are understood and blanks are tidied. With
// the English reader, "Lunch tomorrow at 13:00 /Work" gives the title "Lunch", day offset 1, the
// time 13:00 and the calendar query "Work".
EventTitleParseResult EventTitleParser::parseSynchronously(const QString& title,
                                                           const Calendar& calendar,
                                                           Date referenceDate,
                                                           const EventTitleParsing* reader) {
    std::optional<TextRange> firstWord;
    if (const auto match = firstWordExpression().firstMatch(title))
        firstWord = match->range();

    const std::vector<SlashToken> slashes = slashTokens(title, firstWord);
    // Excluding the slash tokens keeps "/Work tomorrow" a calendar name and not a day. Excluding
    // the first word lets a title such as "Tomorrow" remain a title instead of being emptied.
    std::vector<TextRange> excluding;
    for (const SlashToken& slash : slashes)
        excluding.push_back(slash.range);
    if (firstWord)
        excluding.push_back(*firstWord);

    EventTitleInstructions instructions;
    // A title past the cap is not read at all: every reader's patterns refuse it anyway.
    if (reader && title.size() <= TitleTextLimits::maxLength)
        instructions = reader->instructions(title, calendar, referenceDate, excluding, firstWord);
    dropImpossibleDates(instructions, calendar, referenceDate);

    EventTitleParseResult result;
    takeDecidingFields(result, instructions);
    if (!slashes.empty())
        result.calendarQuery = slashes.back().query;
    result.tokens = tokensOf(slashes, instructions);
    result.cleanedTitle = removing(result.tokens, title);
    std::stable_sort(result.tokens.begin(), result.tokens.end(),
                     [](const EventTitleToken& a, const EventTitleToken& b) {
                         return a.range.location < b.range.location;
                     });
    return result;
}

} // namespace orvo::core
