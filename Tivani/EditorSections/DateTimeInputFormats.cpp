/*
 * Derives the display formats of the date and time editors from a locale's short ICU patterns. The
 * patterns are read from a date formatter, then rewritten run by run into Qt's format letters,
 * while quoted text and separators pass through unchanged.
 */
#include "Tivani/EditorSections/DateTimeInputFormats.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"

#include <algorithm>

namespace orvo::app {

namespace {

// Only the pattern is read and no date is formatted, so the UTC zone has no effect on the result.
QString icuPattern(const platform::Locale& locale, platform::DateStyle dateStyle,
                   platform::DateStyle timeStyle) {
    platform::DateFormatter formatter(platform::Calendar(platform::Calendar::Identifier::gregorian,
                                                         locale, platform::TimeZone::utc()));
    formatter.setDateStyle(dateStyle);
    formatter.setTimeStyle(timeStyle);
    return formatter.dateFormat();
}

// Qt's locales go by language and region only ("en_US_POSIX" reads as "en_US").
QLocale fieldLocale(const platform::Locale& locale) {
    const QString language = locale.languageCode();
    const QString region = locale.regionCode();
    // Without a region the language stands alone, so no trailing underscore reaches QLocale; "pt"
    // with "BR" gives "pt_BR".
    return QLocale(region.isEmpty() ? language : language + u'_' + region);
}

QString repeated(char letter, qsizetype count) {
    return QString(count, QLatin1Char(letter));
}

// One run of the same pattern letter, as the fields write it.
QString fieldSection(QChar letter, qsizetype length) {
    // Years always take four digits, so a short "yy" becomes "yyyy" and the century stays visible
    // and editable.
    switch (letter.unicode()) {
    case u'y':
    case u'Y':
    case u'u':
        return QStringLiteral("yyyy");
    case u'M':
    case u'L':
        // Qt knows at most four month letters; a longer run would be read as a second month
        // section.
        return repeated('M', std::min<qsizetype>(length, 4));
    case u'd':
        return repeated('d', std::min<qsizetype>(length, 2));
    case u'E':
    case u'c':
        return length <= 3 ? QStringLiteral("ddd") : QStringLiteral("dddd");
    case u'h':
    case u'K':
        // ICU's K (0 to 11) and k (1 to 24) have no Qt counterpart, so they share the ordinary
        // 12-hour and 24-hour letters.
        return repeated('h', std::min<qsizetype>(length, 2));
    case u'H':
    case u'k':
        return repeated('H', std::min<qsizetype>(length, 2));
    case u'm':
        return repeated('m', std::min<qsizetype>(length, 2));
    case u's':
        return repeated('s', std::min<qsizetype>(length, 2));
    case u'a':
    case u'b':
    case u'B':
        return QStringLiteral("AP");
    default:
        // Letters without a field equivalent, such as an era or a zone, are dropped.
        return {};
    }
}

bool isPatternLetter(QChar character) {
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z');
}

} // namespace

DateTimeInputFormats DateTimeInputFormats::of(const platform::Locale& locale) {
    using platform::DateStyle;
    return {fieldLocale(locale),
            fieldFormat(icuPattern(locale, DateStyle::short_, DateStyle::none)),
            fieldFormat(icuPattern(locale, DateStyle::none, DateStyle::short_))};
}

// Walks the pattern once, one run at a time: "d/M/yy" becomes "d/M/yyyy" and "h:mm a" becomes
// "h:mm AP".
QString DateTimeInputFormats::fieldFormat(const QString& icuPattern) {
    QString format;
    qsizetype at = 0;
    while (at < icuPattern.size()) {
        const QChar character = icuPattern[at];
        if (character == u'\'') {
            // Quoted text is literal in both syntaxes, and a doubled quote is one quote.
            qsizetype end = at + 1;
            while (end < icuPattern.size()) {
                if (icuPattern[end] == u'\'' &&
                    (end + 1 >= icuPattern.size() || icuPattern[end + 1] != u'\''))
                    break;
                end += icuPattern[end] == u'\'' ? 2 : 1;
            }
            // Copied with its quotes, so that letters inside stay text: in "H 'h' mm" the quoted h
            // is not taken for an hour. If the closing quote is absent, the rest of the pattern is
            // copied and the loop ends.
            format += icuPattern.mid(at, end + 1 - at);
            at = end + 1;
        } else if (isPatternLetter(character)) {
            qsizetype end = at;
            while (end < icuPattern.size() && icuPattern[end] == character)
                ++end;
            format += fieldSection(character, end - at);
            at = end;
        } else {
            format += character;
            ++at;
        }
    }
    // A dropped letter at either end can leave its separating space behind.
    return format.trimmed();
}

} // namespace orvo::app
