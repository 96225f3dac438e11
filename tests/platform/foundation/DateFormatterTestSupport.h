#pragma once

#include "tests/platform/foundation/CalendarTestSupport.h"

#include <QString>

#include <ostream>

// Failures show texts readably, with the invisible spaces ICU uses spelled out: a narrow
// no-break space and a plain one look alike in a log.
inline void PrintTo(const QString& text, std::ostream* out) {
    QString shown;
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        if (unit == 0x00A0 || unit == 0x2009 || unit == 0x202F || unit == 0x200E || unit == 0x2013)
            shown += QStringLiteral("<U+%1>")
                         .arg(static_cast<unsigned>(unit), 4, 16, QLatin1Char('0'))
                         .toUpper();
        else
            shown += character;
    }
    *out << '"' << shown.toStdString() << '"';
}

namespace orvo::test {

inline platform::Calendar calendarOf(platform::Calendar::Identifier identifier,
                                     const char* zoneIdentifier, const char* locale) {
    return platform::Calendar(identifier, platform::Locale(QString::fromLatin1(locale)),
                              zone(zoneIdentifier));
}

} // namespace orvo::test
