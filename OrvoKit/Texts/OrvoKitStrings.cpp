/*
 * Looks a caption up in the requested language and replaces its placeholders in a single pass from
 * left to right.
 */
#include "OrvoKit/Texts/OrvoKitStrings.h"

namespace orvo::kit {

QString OrvoKitStrings::text(OrvoKitText key, const QStringList& arguments, OrvoLanguage language) {
    return format(orvo::kit::text(key, language), arguments);
}

QString OrvoKitStrings::format(const QString& pattern, const QStringList& arguments) {
    static const QString placeholder = QStringLiteral("%@");
    QString result;
    qsizetype argumentIndex = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = pattern.indexOf(placeholder, from, Qt::CaseSensitive);
        if (at < 0) {
            result += QStringView(pattern).mid(from);
            return result;
        }
        // For "%@ Settings" with "Notes", the first round adds an empty piece and "Notes", and the
        // second adds " Settings".
        result += QStringView(pattern).mid(from, at - from);
        if (argumentIndex < arguments.size())
            result += arguments.at(argumentIndex);
        ++argumentIndex;
        // The search goes on in the pattern, so a "%@" inside an argument stays literal.
        from = at + placeholder.size();
    }
}

} // namespace orvo::kit
