/*
 * Matches the languages a user prefers against the localisations available and returns the hits in
 * the user's order. For each language three rules are tried from strict to loose, and the first
 * that finds something settles that language. The first two compare normalised tags, so
 * underscores and letter case make no difference to them.
 */
#include "Tivani/Preferences/PreferredLocalizations.h"

#include "RoridoDizi/L10n.h"
#include "platform/foundation/Locale.h"

#include <functional>

namespace orvo::app {
namespace {

// "pt_BR" and "pt-br" name the same localisation as "pt-BR".
QString normalizedTag(const QString& identifier) {
    return QString(identifier).replace(u'_', u'-').toLower();
}

// The prefix has to end at a hyphen or at the tag's end: "zh-hans" begins "zh-hans-cn", but "en"
// does not begin "eng".
bool beginsTag(const QString& prefix, const QString& tag) {
    return tag.startsWith(prefix) && (tag.size() == prefix.size() || tag.at(prefix.size()) == u'-');
}

} // namespace

QStringList applicationLocalizations() {
    // Besides the two languages of the texts, the localisations whose users get a default of
    // their own: Czech title parsing and the Chinese lunar calendar.
    return {QStringLiteral("en"), QStringLiteral("pt-BR"), QStringLiteral("cs"),
            QStringLiteral("zh-Hans")};
}

QStringList preferredLocalizations() {
    return preferredLocalizations(applicationLocalizations(),
                                  platform::Locale::preferredLanguages());
}

QStringList preferredLocalizations(const QStringList& available,
                                   const QStringList& preferredLanguages) {
    using Match = std::function<bool(const QString& localization, const QString& language)>;
    // The order matters: an exact match is sought in all of `available` before a looser rule may
    // pick an earlier entry.
    const Match matches[] = {
        [](const QString& localization, const QString& language) {
            return normalizedTag(localization) == normalizedTag(language);
        },
        [](const QString& localization, const QString& language) {
            return beginsTag(normalizedTag(localization), normalizedTag(language));
        },
        [](const QString& localization, const QString& language) {
            return core::Localizations::baseLanguageCode(localization) ==
                   core::Localizations::baseLanguageCode(language);
        },
    };
    QStringList chosen;
    for (const QString& language : preferredLanguages) {
        for (const Match& match : matches) {
            const auto found =
                std::find_if(available.begin(), available.end(), [&](const QString& localization) {
                    return match(localization, language);
                });
            if (found != available.end()) {
                // With "en" available, "en-US" and "en-GB" both lead to it, and it is listed once.
                if (!chosen.contains(*found))
                    chosen.append(*found);
                break;
            }
        }
    }
    // An empty `available` has no fallback to offer, so the result stays empty.
    if (chosen.isEmpty() && !available.isEmpty())
        chosen.append(available.first());
    return chosen;
}

} // namespace orvo::app
