/*
 * Supplies the reading steps that the language readers share. Typed words and locale names go
 * through the same folding before they are compared, so a change to the folding has to reach both
 * sides. The folded month and weekday names are kept in per-thread caches. A month word must then
 * match a name exactly, while a weekday word may fall back on an edit distance whose limit
 * closestWeekday sets. Numeric dates and clock times are range-checked here and yield nothing when
 * a part is out of range.
 */
#include "RoridoDizi/QuickEntry/EventTitleParsing.h"

#include "RoridoDizi/QuickEntry/TitlePatterns.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/DateFormatSymbols.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/GraphemeClusters.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TextFolding.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

namespace orvo::core {

using platform::Calendar;
using platform::Locale;
using platform::RegexMatch;
using platform::SymbolContext;
using platform::SymbolWidth;
using platform::TextRange;

namespace {

constexpr const char* kTitleParsingSource = "RoridoDizi/QuickEntry/EventTitleParsing";

// The digit guards at both ends keep a longer number from being cut into a date: "112/5" matches
// nowhere. A closing full stop belongs to the match, so "1.2." is taken whole.
const platform::Regex& numericDateExpression() {
    static const platform::Regex expression = titlePattern(
        QStringLiteral(R"((?<!\d)(\d{1,2})\s*[./-]\s*(\d{1,2})(?:\s*[./-]\s*(\d{2,4}))?\.?(?!\d))"),
        {}, kTitleParsingSource);
    return expression;
}

QString foldedForComparison(const QString& text) {
    return platform::folding(text, {.caseInsensitive = true, .diacriticInsensitive = true},
                             Locale::current())
        .toLower();
}

// Punctuation characters off both ends, whole code points at a time.
QString trimmingPunctuation(const QString& text) {
    // Both ends move by the length of a code point, so a surrogate pair is never split. Text made
    // of punctuation alone ends with start equal to end and gives an empty string.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end) {
        const auto step = platform::codePointAt(text, start);
        if (!QChar::isPunct(step.codePoint))
            break;
        start += step.length;
    }
    while (end > start) {
        const auto step = platform::codePointBefore(text, end);
        if (!QChar::isPunct(step.codePoint))
            break;
        end -= step.length;
    }
    return text.sliced(start, end - start);
}

// Applied to typed words and locale names alike, so "dez." and "dez" become the same key.
QString normalizedMonthWord(const QString& word) {
    return trimmingPunctuation(foldedForComparison(word));
}

// Whether the locale writes the day before the month in a short date.
bool isDayBeforeMonth(const Calendar& calendar) {
    // A calendar without a locale of its own follows the user's. A pattern such as "d/M" then
    // means day first and "M/d" month first.
    const Locale locale = calendar.locale().isEmpty() ? Locale::current() : calendar.locale();
    const QString format = platform::DateFormatter::bestPattern(QStringLiteral("Md"), locale);
    const qsizetype day = format.indexOf(u'd');
    const qsizetype month = format.indexOf(u'M');
    // Without both letters there is no order to read, and the date counts as month first.
    if (day < 0 || month < 0)
        return false;
    return day < month;
}

// Folded names are reused from keystroke to keystroke; the folding depends on the user's
// locale as well as on the names' own, so both are part of the key.
using NameKey = std::tuple<int, QString, QString>;

// The calendar's identifier is part of the key because calendar systems name their months
// differently.
NameKey nameKey(const Calendar& calendar, const QString& localeIdentifier) {
    return {static_cast<int>(calendar.identifier()), localeIdentifier,
            Locale::current().identifier()};
}

template <typename Value>
const Value& cachedPerThread(std::map<NameKey, Value>& cache, const NameKey& key, auto make) {
    // `make` runs only on a miss. The returned reference lasts until a later miss on the same
    // cache clears it, so callers use it at once or copy it.
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    // A handful of locales are ever in play; a cache that grows past that is simply reset.
    if (cache.size() >= 16)
        cache.clear();
    return cache.emplace(key, make()).first->second;
}

// The month names in lookup order: full, short, stand-alone full, stand-alone short. Only
// the first twelve of each list name the months that a typed date can mean.
const std::vector<QString>& foldedMonthNames(const Calendar& calendar,
                                             const QString& localeIdentifier) {
    // One cache per thread needs no lock, although a reader may be called from several threads at
    // once.
    thread_local std::map<NameKey, std::vector<QString>> cache;
    return cachedPerThread(cache, nameKey(calendar, localeIdentifier), [&] {
        const Calendar named = calendar.withLocale(Locale(localeIdentifier));
        std::vector<QString> names;
        for (const auto& [width, context] :
             {std::pair{SymbolWidth::wide, SymbolContext::format},
              std::pair{SymbolWidth::abbreviated, SymbolContext::format},
              std::pair{SymbolWidth::wide, SymbolContext::standalone},
              std::pair{SymbolWidth::abbreviated, SymbolContext::standalone}}) {
            const QStringList list =
                platform::DateFormatSymbols::monthSymbols(named, width, context);
            // Each list fills exactly twelve slots, with empty strings for missing names, so that
            // an index modulo 12 gives the month in all four lists. Slot 26, for example, is the
            // third name of the stand-alone full list: March in a Gregorian calendar.
            for (qsizetype index = 0; index < 12; ++index)
                names.push_back(index < list.size() ? normalizedMonthWord(list.at(index))
                                                    : QString());
        }
        return names;
    });
}

const std::vector<EventTitleWeekdayCandidate>&
cachedWeekdayCandidates(const Calendar& calendar, const QString& localeIdentifier) {
    thread_local std::map<NameKey, std::vector<EventTitleWeekdayCandidate>> cache;
    return cachedPerThread(cache, nameKey(calendar, localeIdentifier), [&] {
        const Calendar named = calendar.withLocale(Locale(localeIdentifier));
        std::vector<EventTitleWeekdayCandidate> candidates;
        // Full names come first and alone allow typing errors; a short name is so brief that one
        // wrong letter could turn it into another word.
        for (const auto& [width, fuzzy] :
             {std::pair{SymbolWidth::wide, true}, std::pair{SymbolWidth::abbreviated, false}}) {
            const QStringList names =
                platform::DateFormatSymbols::weekdaySymbols(named, width, SymbolContext::format);
            for (qsizetype index = 0; index < names.size() && index < 7; ++index) {
                // Punctuation stays in these names, unlike in the month names: a short form that
                // the locale writes with a full stop matches only when typed with it. The index
                // starts at Sunday, hence the added one.
                candidates.push_back({EventTitleParsing::normalizedParserWord(names.at(index)),
                                      static_cast<int>(index) + 1, fuzzy});
            }
        }
        return candidates;
    });
}

// Levenshtein distance over user-perceived characters, one row at a time.
int editDistance(const QStringList& a, const QStringList& b) {
    // Before each round, `previous[j]` is the distance from the characters of `a` read so far to
    // the first j of `b`. With nothing read that is j insertions, which gives the starting row 0,
    // 1, 2 and so on.
    std::vector<int> previous(static_cast<std::size_t>(b.size()) + 1);
    std::iota(previous.begin(), previous.end(), 0);
    std::vector<int> current(previous.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        current[0] = static_cast<int>(i) + 1;
        for (qsizetype j = 0; j < b.size(); ++j) {
            const auto column = static_cast<std::size_t>(j);
            const int substitution = previous[column] + (a.at(i) == b.at(j) ? 0 : 1);
            // The cheapest of three steps: drop a character of `a`, insert one of `b`, or go on
            // diagonally, which is free when the two are equal. "sxta" reaches "sexta" with one
            // insertion.
            current[column + 1] =
                std::min({previous[column + 1] + 1, current[column] + 1, substitution});
        }
        // After the swap the finished row is in `previous`, so the result is read from there even
        // when `a` is empty and the loop never ran.
        std::swap(previous, current);
    }
    return previous.back();
}

// The weekday of the first candidate spelled exactly as the folded word; else of the closest
// full name within one typing error (names up to six characters) or two (longer names) that
// `admits`, preferring the shorter name and then the earlier candidate.
template <typename Admits>
std::optional<int> closestWeekday(const QString& word,
                                  std::span<const EventTitleWeekdayCandidate> candidates,
                                  Admits admits) {
    // The exact pass covers all candidates before any distance is measured, so a correctly typed
    // short name is never lost to a similar full one.
    const QString wanted = EventTitleParsing::normalizedParserWord(word);
    for (const EventTitleWeekdayCandidate& candidate : candidates) {
        if (candidate.name == wanted)
            return candidate.weekday;
    }
    const QStringList wantedCharacters = platform::graphemeClusters(wanted);
    struct Best {
        int distance;
        qsizetype length;
        int weekday;
    };
    std::optional<Best> best;
    for (const EventTitleWeekdayCandidate& candidate : candidates) {
        if (!candidate.allowsFuzzyMatching)
            continue;
        const QStringList nameCharacters = platform::graphemeClusters(candidate.name);
        const int distance = editDistance(wantedCharacters, nameCharacters);
        const qsizetype length = nameCharacters.size();
        // The limit follows the length of the name, not of the typed word. "mondey" is one step
        // from the six letters of "monday" and passes; "wendesday" is two steps from the nine of
        // "wednesday" and passes too.
        if (distance > (length <= 6 ? 1 : 2) || !admits(wantedCharacters, nameCharacters))
            continue;
        // The comparisons are strict, so on a full tie the earlier candidate stays.
        if (!best || distance < best->distance ||
            (distance == best->distance && length < best->length))
            best = Best{distance, length, candidate.weekday};
    }
    if (!best)
        return std::nullopt;
    return best->weekday;
}

// Ordinary words lie one wrong letter away from the short weekday names ("terra", "sesta")
// and differ from the others at their ends ("quintal", "quinto", "segundo"). A slip of the
// fingers keeps a word's first and last letters; a dropped letter is forgiven in any name, a
// wrong one from six letters on, an extra one from seven.
bool isTypingSlip(const QStringList& typed, const QStringList& name) {
    // The test for empty lists must come first, because front() and back() need an element.
    if (typed.isEmpty() || name.isEmpty() || typed.front() != name.front() ||
        typed.back() != name.back())
        return false;
    // Only ends and lengths are weighed here; closestWeekday has already limited the number of
    // errors. The size of the typed word against the name tells a dropped letter from a wrong or
    // an extra one.
    if (typed.size() < name.size())
        return true;
    if (typed.size() == name.size())
        return name.size() >= 6;
    return name.size() >= 7;
}

} // namespace

QString EventTitleParsing::normalizedParserWord(const QString& text) {
    return foldedForComparison(text);
}

QString EventTitleParsing::normalizedTimeValue(const QString& text) {
    QString value = normalizedParserWord(text);
    value.remove(u' ');
    value.remove(u'.');
    return value;
}

std::vector<EventTitleInstructions::Item<EventTitleDateMatch>>
EventTitleParsing::numericDateMatches(const QString& title, const Calendar& calendar,
                                      std::span<const TextRange> excluding) {
    std::vector<EventTitleInstructions::Item<EventTitleDateMatch>> items;
    std::vector<TextRange> accepted;
    // Settled once for the whole title; the two numbers never trade places to rescue a date.
    // "31.12.25" is 31 December 2025 when the day comes first and no date when the month does,
    // since 31 is no month.
    const bool dayFirst = isDayBeforeMonth(calendar);
    for (const RegexMatch& match : numericDateExpression().matches(title)) {
        if (intersects(match.range(), accepted) || intersects(match.range(), excluding))
            continue;
        const auto first = groupInteger(match, title, 1);
        const auto second = groupInteger(match, title, 2);
        if (!first || !second)
            continue;
        std::optional<int> year;
        // The expression allows two to four digits, so the value fits an int. "25" becomes 2025,
        // "00" becomes 2000 and a three-digit year stays as typed.
        if (const auto typedYear = groupInteger(match, title, 3))
            year = static_cast<int>(*typedYear < 100 ? *typedYear + 2000 : *typedYear);
        const std::int64_t day = dayFirst ? *first : *second;
        const std::int64_t month = dayFirst ? *second : *first;
        if (month < 1 || month > 12 || day < 1 || day > 31)
            continue;
        EventTitleDateMatch info;
        info.numericDate =
            EventTitleNumericDate{static_cast<int>(month), static_cast<int>(day), year};
        items.push_back({match.range(), info});
        accepted.push_back(match.range());
    }
    return items;
}

std::optional<int> EventTitleParsing::monthNumber(const QString& word, const Calendar& calendar,
                                                  const QString& localeIdentifier) {
    const QString wanted = normalizedMonthWord(word);
    // The name list holds empty strings where a locale lacks a name, so an empty word, left from
    // "--" for instance, would otherwise match one of them and pass for a month.
    if (wanted.isEmpty())
        return std::nullopt;
    const std::vector<QString>& names = foldedMonthNames(calendar, localeIdentifier);
    for (std::size_t index = 0; index < names.size(); ++index) {
        // The first hit wins, so where lists share a spelling the full names are preferred.
        if (names[index] == wanted)
            return static_cast<int>(index % 12) + 1;
    }
    return std::nullopt;
}

std::vector<EventTitleWeekdayCandidate>
EventTitleParsing::localizedWeekdayCandidates(const Calendar& calendar,
                                              const QString& localeIdentifier) {
    // Returned as a copy, because the cached list can be cleared by a later lookup.
    return cachedWeekdayCandidates(calendar, localeIdentifier);
}

std::optional<int>
EventTitleParsing::weekdayNumber(const QString& word,
                                 std::span<const EventTitleWeekdayCandidate> candidates) {
    // Any full name within the distance limit is accepted: with "quinta" among the candidates,
    // "quintal" would be that weekday here, though not in typedWeekdayNumber.
    return closestWeekday(word, candidates,
                          [](const QStringList&, const QStringList&) { return true; });
}

std::optional<int>
EventTitleParsing::typedWeekdayNumber(const QString& word,
                                      std::span<const EventTitleWeekdayCandidate> candidates) {
    return closestWeekday(word, candidates, isTypingSlip);
}

std::optional<EventTitleTime>
EventTitleParsing::clockTime(const QString& text, std::optional<EventTitleMeridiem> meridiem) {
    // Empty parts are kept so that "7:" counts as an hour with an empty minute and not as a plain
    // "7". "7:30:15" has three pieces and is refused.
    const QStringList pieces = text.split(u':', Qt::KeepEmptyParts);
    if (pieces.size() != 1 && pieces.size() != 2)
        return std::nullopt;
    const auto hour = decimalInteger(pieces.at(0));
    if (!hour)
        return std::nullopt;
    std::int64_t minute = 0;
    if (pieces.size() == 2) {
        const auto typedMinute = decimalInteger(pieces.at(1));
        if (!typedMinute || *typedMinute < 0 || *typedMinute > 59)
            return std::nullopt;
        minute = *typedMinute;
    }
    // Without a meridiem 0 is midnight and 24 is refused.
    if (!meridiem) {
        if (*hour < 0 || *hour > 23)
            return std::nullopt;
        return EventTitleTime{static_cast<int>(*hour), static_cast<int>(minute)};
    }
    if (*hour < 1 || *hour > 12)
        return std::nullopt;
    // The remainder turns 12 into 0 before the afternoon is added: 12 am gives 0, 12 pm gives 12
    // and 7 pm gives 19.
    int clockHour = static_cast<int>(*hour) % 12;
    if (*meridiem == EventTitleMeridiem::pm)
        clockHour += 12;
    return EventTitleTime{clockHour, static_cast<int>(minute)};
}

} // namespace orvo::core
