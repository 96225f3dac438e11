/*
 * Turns expectations written as words into text ranges, and lets GoogleTest print the value types
 * when a comparison fails. Each PrintTo sits in the namespace of the type it prints, because
 * GoogleTest finds it by argument-dependent lookup.
 */
#pragma once

#include "RoridoDizi/QuickEntry/EventTitleInstructions.h"
#include "RoridoDizi/QuickEntry/EventTitleToken.h"
#include "platform/foundation/TextRange.h"

#include "tests/RoridoDizi/CoreTestSupport.h"

#include <QString>

#include <ostream>

namespace orvo::test {

// The range of the n-th occurrence (from 0) of `part` in `text`, for writing expectations
// as the words they cover.
inline platform::TextRange rangeOf(const QString& text, const QString& part, int occurrence = 0) {
    qsizetype from = 0;
    qsizetype found = -1;
    for (int seen = 0; seen <= occurrence; ++seen) {
        found = text.indexOf(part, from);
        // Words missing from the text give the none range. An occurrence below 0 would skip the
        // loop and this check.
        if (found < 0)
            return platform::TextRange::none();
        // Moves on by one character, not by the length of the match, so overlapping matches count:
        // "aa" in "aaa" is found at 0 and at 1.
        from = found + 1;
    }
    return {found, part.size()};
}

inline platform::TextRange rangeOf(const char* text, const char* part, int occurrence = 0) {
    return rangeOf(QString::fromUtf8(text), QString::fromUtf8(part), occurrence);
}

} // namespace orvo::test

namespace orvo::platform {
inline void PrintTo(const TextRange& range, std::ostream* out) {
    *out << '(' << range.location << ", " << range.length << ')';
}
} // namespace orvo::platform

namespace orvo::core {
inline void PrintTo(const EventTitleTime& time, std::ostream* out) {
    *out << time.hour << ':' << time.minute;
}
inline void PrintTo(const EventTitleToken& token, std::ostream* out) {
    *out << "token " << static_cast<int>(token.kind) << " (" << token.range.location << ", "
         << token.range.length << ')';
}
template <typename Info>
void PrintTo(const EventTitleInstructions::Item<Info>& item, std::ostream* out) {
    *out << "item (" << item.range.location << ", " << item.range.length << ')';
}
} // namespace orvo::core
