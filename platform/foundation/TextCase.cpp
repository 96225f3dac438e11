#include "platform/foundation/TextCase.h"

#include "platform/foundation/GraphemeClusters.h"
#include "platform/foundation/IcuText.h"

#include <unicode/locid.h>

namespace orvo::platform {

QString uppercased(const QString& text, const Locale& locale) {
    icu::UnicodeString upper = toIcu(text);
    if (locale.isEmpty())
        upper.toUpper(icu::Locale::getRoot());
    else
        upper.toUpper(icu::Locale(locale.icuName().constData()));
    return fromIcu(upper);
}

QString lowercased(const QString& text, const Locale& locale) {
    icu::UnicodeString lower = toIcu(text);
    if (locale.isEmpty())
        lower.toLower(icu::Locale::getRoot());
    else
        lower.toLower(icu::Locale(locale.icuName().constData()));
    return fromIcu(lower);
}

QString uppercasingFirstCharacter(const QString& text, const Locale& locale) {
    const qsizetype first = firstGraphemeClusterLength(text);
    if (first == 0)
        return text;
    return uppercased(text.first(first), locale) + QStringView(text).sliced(first);
}

} // namespace orvo::platform
