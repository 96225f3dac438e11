/*
 * Decides whether texts are Portuguese from the first preferred language alone, and cuts a
 * language identifier down to its leading letters.
 */
#include "RoridoDizi/L10n.h"

#include "platform/foundation/Locale.h"

namespace orvo::core {

bool L10n::isPortuguese() {
    return isPortuguese(platform::Locale::preferredLanguages());
}

bool L10n::isPortuguese(const QStringList& preferredLanguages) {
    // An empty list counts as English, so the answer is false.
    const QString first = preferredLanguages.isEmpty() ? QStringLiteral("en") : preferredLanguages.first();
    return first.startsWith(QLatin1String("pt"), Qt::CaseSensitive);
}

QString Localizations::baseLanguageCode(const QString& identifier) {
    qsizetype end = 0;
    while (end < identifier.size()) {
        // A surrogate pair is read as one letter and advances by two units, so the cut does not
        // split it.
        const char32_t codePoint = identifier.at(end).isHighSurrogate() && end + 1 < identifier.size()
                                       ? QChar::surrogateToUcs4(identifier.at(end), identifier.at(end + 1))
                                       : identifier.at(end).unicode();
        if (!QChar::isLetter(codePoint))
            break;
        end += QChar::requiresSurrogates(codePoint) ? 2 : 1;
    }
    return identifier.left(end).toLower();
}

} // namespace orvo::core
