/*
 * Chooses the kit language by matching the user's preferred languages against those the
 * application offers. The offered identifiers are kept in a process-wide list behind a mutex, and
 * current() takes a copy of it before resolving. Both sides are reduced to kit languages first, so
 * regional variants match each other.
 */
#include "OrvoKit/Texts/OrvoLanguage.h"

#include "platform/foundation/Locale.h"

#include <QMutex>
#include <QMutexLocker>

#include <optional>
#include <vector>

namespace orvo::kit {

namespace {

QMutex localizationsMutex;
QStringList localizations;

std::optional<OrvoLanguage> languageOf(const QString& identifier) {
    // "pt-BR" and "PT_pt" both become "pt"; an identifier that yields no kit language gives an
    // empty optional.
    return fromRaw<OrvoLanguage>(identifier.toLower().left(2));
}

bool contains(const std::vector<OrvoLanguage>& languages, OrvoLanguage language) {
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

// Keeps the application's order and drops repeats: "pt-BR", "pt-PT", "en" gives pt, en. The
// fallback to all kit languages keeps the result from being empty, which resolve() relies on when
// it calls front().
std::vector<OrvoLanguage> offeredLanguages(const QStringList& available) {
    std::vector<OrvoLanguage> offered;
    for (const QString& identifier : available)
        if (const auto language = languageOf(identifier); language && !contains(offered, *language))
            offered.push_back(*language);
    if (offered.empty())
        for (const OrvoLanguage language : allCases<OrvoLanguage>())
            offered.push_back(language);
    return offered;
}

} // namespace

OrvoLanguage OrvoLanguageChoice::current() {
    QStringList available = applicationLocalizations();
    available.removeAll(QStringLiteral("Base"));
    return resolve(platform::Locale::preferredLanguages(), available);
}

OrvoLanguage OrvoLanguageChoice::resolve(const QStringList& preferred,
                                         const QStringList& available) {
    const std::vector<OrvoLanguage> offered = offeredLanguages(available);
    for (const QString& identifier : preferred)
        if (const auto language = languageOf(identifier); language && contains(offered, *language))
            return *language;
    if (contains(offered, OrvoLanguage::en))
        return OrvoLanguage::en;
    // With "fr" preferred and "es", "pt" offered, this gives es.
    return offered.front();
}

void OrvoLanguageChoice::setApplicationLocalizations(const QStringList& identifiers) {
    const QMutexLocker lock(&localizationsMutex);
    localizations = identifiers;
}

QStringList OrvoLanguageChoice::applicationLocalizations() {
    const QMutexLocker lock(&localizationsMutex);
    return localizations;
}

} // namespace orvo::kit
