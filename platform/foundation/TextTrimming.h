#pragma once

#include "platform/foundation/CharacterSet.h"

#include <QString>

namespace orvo::platform {

// The text without the code points of the set at either end.
QString trimming(const QString& text, const CharacterSet& set);

// The common case: blanks, tabs and line ends of every kind at both ends.
inline QString trimmingWhitespaceAndNewlines(const QString& text) {
    return trimming(text, CharacterSet::whitespacesAndNewlines());
}

} // namespace orvo::platform
