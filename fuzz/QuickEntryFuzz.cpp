// A typed line from the user or from an event someone sent must never crash quick entry,
// hang it, or yield a stretch outside the line.
//
// Input: one byte that picks the language and the moment, then the line as raw UTF-16 (so
// unpaired surrogates reach the parsers too).
#include "fuzz/FuzzInput.h"
#include "RoridoDizi/Meetings/PendingAttendeeQuery.h"
#include "RoridoDizi/QuickEntry/EventTitleParser.h"
#include "RoridoDizi/QuickEntry/QuickEntryResolver.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace orvo::core;
using namespace orvo::platform;

namespace {

void requireInside(TextRange range, const QString& text) {
    if (!range.isFound() || range.location < 0 || range.length < 0 || range.end() > text.size())
        std::abort();
}

void requireInside(const std::vector<TextRange>& ranges, const QString& text) {
    for (const TextRange& range : ranges)
        requireInside(range, text);
}

void requireInside(const std::vector<EventTitleToken>& tokens, const QString& text) {
    for (const EventTitleToken& token : tokens)
        requireInside(token.range, text);
}

const Calendar& calendarFor(std::uint8_t bits) {
    static const Calendar prague(Calendar::Identifier::gregorian, Locale(QStringLiteral("cs_CZ")),
                                 *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));
    static const Calendar saoPaulo(Calendar::Identifier::gregorian, Locale(QStringLiteral("pt_BR")),
                                   *TimeZone::fromIdentifier(QStringLiteral("America/Sao_Paulo")));
    static const Calendar newYork(Calendar::Identifier::gregorian, Locale(QStringLiteral("en_US")),
                                  *TimeZone::fromIdentifier(QStringLiteral("America/New_York")));
    switch (bits % 3) {
    case 0:
        return prague;
    case 1:
        return saoPaulo;
    default:
        return newYork;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A little past the length cap, so that the cap itself is crossed.
    if (size < 1 || size > 9000)
        return 0;
    const std::uint8_t bits = data[0];
    const QString line = utf16From(data + 1, size - 1);
    const auto language = kAllEventTitleParserLanguages[bits & 3];
    const Calendar& calendar = calendarFor(static_cast<std::uint8_t>(bits >> 2));
    // Around the spring change of clocks in 2026, a few hours apart.
    const Date now = Date::fromSecondsSince1970(1'774'742'400 + 3'600.0 * (bits >> 4));

    const QuickEntryParse parse = QuickEntryResolver::parseSynchronously(
        line, now, calendar, language, QuickEntryResolver::defaultDuration);
    if (parse.phrase != line)
        std::abort();
    requireInside(parse.tokens, line);
    requireInside(parse.recurrenceRanges, line);
    requireInside(parse.meeting.teamsRanges, line);
    requireInside(parse.meeting.emailRanges, line);
    requireInside(parse.meeting.locationRanges, line);
    if (!std::isfinite(parse.resolution.start.secondsSince1970()) ||
        !std::isfinite(parse.resolution.end.secondsSince1970()))
        std::abort();
    if (parse.resolution.end < parse.resolution.start && !parse.resolution.isAllDay)
        std::abort();

    // The parser front on its own, in the English reader, which the resolver may not have used.
    const EventTitleParseResult title = EventTitleParser::parseSynchronously(
        line, calendar, now, EventTitleParserLanguage::english);
    requireInside(title.tokens, line);

    if (const auto pending = PendingAttendeeQuery::find(line, parse.recurrenceRanges))
        requireInside(pending->range, line);
    return 0;
}
