// The Czech, Portuguese and universal title readers take typed titles unchecked: whatever the text, they
// must not crash or hang, every item must lie inside the title with a length, and none may
// touch a stretch the reader was told to leave alone.
//
// Input: one byte that picks the reader, the calendar and the moment, then the title as raw
// UTF-16 (so unpaired surrogates reach the readers too).
#include "fuzz/FuzzInput.h"
#include "RoridoDizi/QuickEntry/EventTitleParser.h"
#include "RoridoDizi/QuickEntry/EventTitleParserLanguage.h"
#include "RoridoDizi/QuickEntry/EventTitleParsing.h"
#include "RoridoDizi/TextHelpers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace orvo::core;
using namespace orvo::platform;

namespace {

// Bits 1 and 2: the universal reader (0), the Czech one (1 and 3) or the Portuguese one (2).
EventTitleParserLanguage languageFor(std::uint8_t bits) {
    switch ((bits >> 1) & 3) {
    case 0:
        return EventTitleParserLanguage::universal;
    case 2:
        return EventTitleParserLanguage::portuguese;
    default:
        return EventTitleParserLanguage::czech;
    }
}

// Bit 0: New York, or the reader's own country.
const Calendar& calendarFor(std::uint8_t bits, EventTitleParserLanguage language) {
    static const Calendar prague(Calendar::Identifier::gregorian, Locale(QStringLiteral("cs_CZ")),
                                 *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));
    static const Calendar saoPaulo(Calendar::Identifier::gregorian,
                                   Locale(QStringLiteral("pt_BR")),
                                   *TimeZone::fromIdentifier(QStringLiteral("America/Sao_Paulo")));
    static const Calendar newYork(Calendar::Identifier::gregorian, Locale(QStringLiteral("en_US")),
                                  *TimeZone::fromIdentifier(QStringLiteral("America/New_York")));
    if ((bits & 1) != 0)
        return newYork;
    return language == EventTitleParserLanguage::portuguese ? saoPaulo : prague;
}

void requireInside(TextRange range, const QString& title, std::span<const TextRange> excluding) {
    if (range.location < 0 || range.length <= 0 || range.end() > title.size() ||
        intersects(range, excluding))
        std::abort();
}

template <typename Info>
void requireInside(const std::vector<EventTitleInstructions::Item<Info>>& items,
                   const QString& title, std::span<const TextRange> excluding) {
    for (const auto& item : items)
        requireInside(item.range, title, excluding);
}

// The first run of characters that are not blanks, which the front always excludes.
std::vector<TextRange> firstWordOf(const QString& title) {
    qsizetype start = 0;
    while (start < title.size() && title.at(start).isSpace())
        ++start;
    qsizetype end = start;
    while (end < title.size() && !title.at(end).isSpace())
        ++end;
    if (end == start)
        return {};
    return {TextRange{start, end - start}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A little past the length cap, so that the cap itself is crossed.
    if (size < 1 || size > 9000)
        return 0;
    const std::uint8_t bits = data[0];
    const QString title = utf16From(data + 1, size - 1);
    const EventTitleParserLanguage language = languageFor(bits);
    const Calendar& calendar = calendarFor(bits, language);
    // Around the spring change of clocks in 2026, a few hours apart.
    const Date now = Date::fromSecondsSince1970(1'774'742'400 + 3'600.0 * (bits >> 2));
    const EventTitleParsing& reader = *parser(language);

    const std::vector<TextRange> excluding = firstWordOf(title);
    const std::optional<TextRange> firstWord =
        excluding.empty() ? std::nullopt : std::optional(excluding.front());
    const EventTitleInstructions found =
        reader.instructions(title, calendar, now, excluding, firstWord);
    requireInside(found.dates, title, excluding);
    requireInside(found.times, title, excluding);
    requireInside(found.relativeStarts, title, excluding);
    requireInside(found.durations, title, excluding);
    for (const TextRange& range : found.allDayRanges)
        requireInside(range, title, excluding);
    for (const auto& item : found.times) {
        if (item.info.time.hour < 0 || item.info.time.hour > 23 || item.info.time.minute < 0 ||
            item.info.time.minute > 59)
            std::abort();
    }

    const EventTitleParseResult result =
        EventTitleParser::parseSynchronously(title, calendar, now, language);
    for (const EventTitleToken& token : result.tokens) {
        if (token.range.location < 0 || token.range.length < 0 || token.range.end() > title.size())
            std::abort();
    }
    return 0;
}
