/*
 * Small text utilities: range overlap, identifiers, trimming, replacement, capitalization and
 * query encoding. They keep no state and return new values; Unicode-sensitive work is left to the
 * platform helpers.
 */
#include "RoridoDizi/TextHelpers.h"

#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/TextTrimming.h"

#include <QUuid>

#include <algorithm>
#include <utility>

namespace orvo::core {

using platform::TextRange;

// Ranges that merely touch do not count: one covering positions 0 to 2 and one starting at 3 share
// no character. An empty range therefore intersects nothing.
bool intersects(TextRange range, std::span<const TextRange> ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [range](TextRange other) {
        const auto overlap = range.intersection(other);
        return overlap && overlap->length > 0;
    });
}

QString uuidString() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString trimmed(const QString& text) {
    return platform::trimmingWhitespaceAndNewlines(text);
}

QString replacingOccurrences(const QString& text, const platform::CharacterSet& set,
                             const QString& replacement) {
    QString result;
    result.reserve(text.size());
    // Advances by whole code points, so a surrogate pair is tested once and replaced or copied as
    // two units together. Each match gets its own replacement, and inserted text is not scanned
    // again: two adjacent matches with "-" give "--".
    for (qsizetype index = 0; index < text.size();) {
        const platform::CodePointStep step = platform::codePointAt(text, index);
        if (set.contains(step.codePoint))
            result.append(replacement);
        else
            result.append(QStringView(text).sliced(index, step.length));
        index += step.length;
    }
    return result;
}

QString replacingOccurrences(const QString& text, const platform::Regex& regex,
                             const QString& replacementTemplate) {
    return regex.replacingMatches(text, replacementTemplate);
}

QString ucfirst(const QString& text) {
    return platform::uppercasingFirstCharacter(text);
}

std::optional<QString> urlEncodedQueryItem(const QString& text) {
    std::optional<QString> encoded =
        platform::addingPercentEncoding(text, platform::UrlAllowedCharacters::query);
    if (!encoded)
        return std::nullopt;
    // The query set lets these through; a value must not. None of the replacements holds a
    // character replaced later, so nothing is encoded twice.
    static constexpr std::pair<char16_t, const char16_t*> kReplacements[] = {
        {u'+', u"%2B"}, {u'/', u"%2F"}, {u'=', u"%3D"}, {u'>', u"%3E"},
        {u'<', u"%3C"}, {u'@', u"%40"}, {u'?', u"%3F"}, {u'&', u"%26"},
    };
    // For "a=1&b", the '=' pass leaves "a%3D1&b" and the '&' pass then gives "a%3D1%26b", which
    // can stand as a single value without splitting the query.
    for (const auto& [character, replacement] : kReplacements)
        encoded->replace(QChar(character), QString::fromUtf16(replacement));
    return encoded;
}

} // namespace orvo::core
