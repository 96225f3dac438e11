#pragma once

#include <QByteArray>
#include <QString>

#include <unicode/unistr.h>

namespace orvo::platform {

// QString and ICU both hold UTF-16, so these conversions copy code units and nothing else.
inline icu::UnicodeString toIcu(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

// A read-only alias of the QString's buffer; valid while the QString lives unchanged.
inline icu::UnicodeString aliasIcu(const QString& text) {
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

inline QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace orvo::platform
