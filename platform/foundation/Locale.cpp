#include "platform/foundation/Locale.h"

#include <unicode/locid.h>
#include <unicode/uloc.h>

#include <QByteArray>
#include <QHash>

namespace orvo::platform {
namespace {

// "pt_BR.UTF-8@euro" → "pt_BR"; "C" and "POSIX" name no language.
QString localeNameFromEnvironmentValue(const QByteArray& value) {
    QByteArray name = value;
    if (const auto at = name.indexOf('@'); at >= 0)
        name.truncate(at);
    if (const auto dot = name.indexOf('.'); dot >= 0)
        name.truncate(dot);
    if (name.isEmpty() || name == "C" || name == "POSIX")
        return {};
    return QString::fromLatin1(name);
}

QByteArray firstSetVariable(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// The ICU name of a language tag or of a locale name already in ICU's form.
QByteArray canonicalIcuName(const QString& identifier) {
    UErrorCode status = U_ZERO_ERROR;
    char canonical[ULOC_FULLNAME_CAPACITY] = {};
    const QByteArray input = identifier.toLatin1();
    uloc_forLanguageTag(input.constData(), canonical, sizeof canonical, nullptr, &status);
    if (U_SUCCESS(status) && canonical[0] != '\0')
        return QByteArray(canonical);
    status = U_ZERO_ERROR;
    uloc_canonicalize(input.constData(), canonical, sizeof canonical, &status);
    return U_SUCCESS(status) ? QByteArray(canonical) : input;
}

} // namespace

Locale Locale::current() {
    const QString name = localeNameFromEnvironmentValue(firstSetVariable({"LC_ALL", "LC_TIME", "LANG"}));
    return name.isEmpty() ? posix() : Locale(name);
}

QStringList Locale::preferredLanguages() {
    QStringList languages;
    auto add = [&languages](const QByteArray& value) {
        QString name = localeNameFromEnvironmentValue(value);
        name.replace(u'_', u'-');
        if (!name.isEmpty() && !languages.contains(name))
            languages.append(name);
    };
    // LANGUAGE is a priority list, honoured only when a locale is set at all (as gettext does).
    const QByteArray locale = firstSetVariable({"LC_ALL", "LC_MESSAGES", "LANG"});
    if (!localeNameFromEnvironmentValue(locale).isEmpty()) {
        for (const QByteArray& entry : qgetenv("LANGUAGE").split(':'))
            add(entry);
    }
    add(locale);
    return languages;
}

QByteArray Locale::icuName() const {
    if (identifier_.isEmpty())
        return QByteArrayLiteral("en_US_POSIX");
    // Every calendar look-up keys its cache by this name, and parsing a language tag costs
    // more than the look-up: the few identifiers in use are parsed once.
    thread_local QHash<QString, QByteArray> names;
    if (const auto found = names.constFind(identifier_); found != names.constEnd())
        return found.value();
    if (names.size() >= 64)
        names.clear();
    return names.insert(identifier_, canonicalIcuName(identifier_)).value();
}

QString Locale::languageCode() const {
    if (identifier_.isEmpty())
        return {};
    return QString::fromLatin1(icu::Locale(icuName().constData()).getLanguage());
}

QString Locale::regionCode() const {
    if (identifier_.isEmpty())
        return {};
    return QString::fromLatin1(icu::Locale(icuName().constData()).getCountry());
}

} // namespace orvo::platform
