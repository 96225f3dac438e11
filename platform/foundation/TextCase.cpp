/*
 * Changes the case of text by copying it into an ICU string, mapping it there under the ICU form
 * of the locale and converting the result back.
 */
#include "platform/foundation/TextCase.h"

#include "platform/foundation/GraphemeClusters.h"
#include "platform/foundation/IcuText.h"

#include <unicode/locid.h>

namespace orvo::platform {

namespace {

icu::Locale icuLocale(const Locale& locale) {
    return locale.isEmpty() ? icu::Locale::getRoot() : icu::Locale(locale.icuName().constData());
}

} // namespace

QString uppercased(const QString& text, const Locale& locale) {
    icu::UnicodeString upper = toIcu(text);
    upper.toUpper(icuLocale(locale));
    return fromIcu(upper);
}

QString lowercased(const QString& text, const Locale& locale) {
    icu::UnicodeString lower = toIcu(text);
    lower.toLower(icuLocale(locale));
    return fromIcu(lower);
}

QString uppercasingFirstCharacter(const QString& text, const Locale& locale) {
    const qsizetype first = firstGraphemeClusterLength(text);
    if (first == 0)
        return text;
    // The mapping may change the length, so the rest is cut from the original: "ßa" has a first
    // length of 1 and gives "SS" and "a".
    return uppercased(text.first(first), locale) + QStringView(text).sliced(first);
}

} // namespace orvo::platform
