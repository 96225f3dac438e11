#pragma once

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/TextRange.h"

#include <QString>

#include <optional>
#include <span>

namespace orvo::core {

// The small text rules that the screens and services share; several rely on the same
// boundary behaviour, so each is exactly as written here.

// Whether the range overlaps at least one of the ranges by one code unit or more. Ranges
// that only touch do not intersect; an empty list gives false.
bool intersects(platform::TextRange range, std::span<const platform::TextRange> ranges);

// Absent, or present and empty.
inline bool isNilOrEmpty(const std::optional<QString>& text) {
    return !text || text->isEmpty();
}

// A new random UUID in its upper-case text form, "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
QString uuidString();

// The range covering the whole text, in UTF-16 units.
inline platform::TextRange wholeRange(const QString& text) {
    return platform::TextRange::whole(text.size());
}

// The text without white space and line ends of any kind at either end.
QString trimmed(const QString& text);
inline bool isBlank(const QString& text) {
    return trimmed(text).isEmpty();
}
inline bool isNotBlank(const QString& text) {
    return !isBlank(text);
}

// The text itself, or none when it is empty; blanks count as content.
inline std::optional<QString> notEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// Every code point of the set replaced by the replacement, one by one: a run of two
// blanks becomes two replacements.
QString replacingOccurrences(const QString& text, const platform::CharacterSet& set,
                             const QString& replacement);

// Every match in the whole text replaced by the template ("$1" inserts group 1).
QString replacingOccurrences(const QString& text, const platform::Regex& regex,
                             const QString& replacementTemplate);

// The first user-perceived character upper-cased, the rest unchanged: "élan" gives "Élan".
// An empty text stays empty.
QString ucfirst(const QString& text);

// The text encoded as one query value: percent-encoded for a URL query, then "+", "/", "=",
// ">", "<", "@", "?" and "&" encoded as well so the value cannot split or end the query.
// None when the text cannot be encoded (an unpaired surrogate).
std::optional<QString> urlEncodedQueryItem(const QString& text);

} // namespace orvo::core
