/*
 * Compiles fixed patterns under the title limits, walks a title for lead-word matches and reads
 * capture groups as text or as 64-bit integers. No state is kept between calls. The group readers
 * take the title again beside the match, so it must be the same text that was searched. A group
 * that took no part gives no integer but an empty text.
 */
#include "RoridoDizi/QuickEntry/TitlePatterns.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace orvo::core {

platform::Regex titlePattern(const QString& pattern, platform::RegexOptions options,
                             const char* sourceFile) {
    auto compiled = platform::Regex::compiled(pattern, options, TitleTextLimits::regexLimits());
    if (!compiled)
        qFatal("%s: fixed pattern does not compile: %s", sourceFile, qUtf8Printable(pattern));
    return *std::move(compiled);
}

// In "on next Friday", "on next" matches at 0 with its word at 3. If that is turned down, the
// search resumes at 3, where "next Friday" starts exactly at chainWord, so `take` is offered the
// stretch from 0 to 14.
void forEachLeadWordMatch(
    const platform::Regex& expression, const QString& title, int wordGroup,
    const std::function<bool(platform::TextRange)>& isBlocked,
    const std::function<bool(const platform::RegexMatch&, platform::TextRange stretch)>& take) {
    using platform::TextRange;
    qsizetype from = 0;
    // Where the lead words turned down just before start, and where the last one's word is.
    std::optional<qsizetype> chainStart;
    qsizetype chainWord = -1;
    while (from < title.size()) {
        // Transparent bounds: the word boundary at the start of the search sees the letter
        // before it.
        const auto match = expression.firstMatch(title, {from, title.size() - from},
                                                 {.withTransparentBounds = true});
        if (!match)
            return;
        const TextRange whole = match->range();
        const TextRange word = match->range(wordGroup);
        // A match that starts anywhere but at the word just given way to has other text before it,
        // so the chain is dropped.
        if (whole.location != chainWord)
            chainStart.reset();
        const TextRange chain =
            chainStart ? TextRange{*chainStart, whole.end() - *chainStart} : whole;
        const TextRange stretch = isBlocked(chain) ? whole : chain;
        if (!isBlocked(whole) && take(*match, stretch)) {
            chainStart.reset();
            // An empty match ends where it starts; stepping at least one unit past its start keeps
            // the loop from standing still.
            from = std::max(whole.end(), whole.location + 1);
        } else if (word.isFound() && word.location > whole.location) {
            if (!chainStart)
                chainStart = whole.location;
            chainWord = word.location;
            from = word.location;
        } else {
            chainStart.reset();
            from = std::max(whole.end(), whole.location + 1);
        }
    }
}

std::optional<std::int64_t> decimalInteger(QStringView text) {
    qsizetype index = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        index = 1;
    }
    if (index >= text.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range reaches one further than the positive.
    std::int64_t value = 0;
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    for (; index < text.size(); ++index) {
        const char16_t unit = text[index].unicode();
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        const std::int64_t digit = unit - u'0';
        // Division truncates toward zero, which makes this the exact bound. With value
        // -922337203685477580, a digit of 8 reaches the lowest value and passes, while 9 is
        // refused before the multiplication could overflow.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // The lowest value has no positive counterpart, so negating it would overflow.
    if (value == lowest)
        return std::nullopt;
    return -value;
}

std::optional<std::int64_t> groupInteger(const platform::RegexMatch& match, const QString& text,
                                         int group) {
    const auto captured = match.captured(text, group);
    if (!captured || captured->isEmpty())
        return std::nullopt;
    return decimalInteger(*captured);
}

QString groupTextOrEmpty(const platform::RegexMatch& match, const QString& text, int group) {
    return match.captured(text, group).value_or(QString());
}

} // namespace orvo::core
