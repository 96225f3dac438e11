/*
 * Defines the keys of the kit's captions, their stable names as text, and the functions that turn
 * a key into its translations. A key is used in two ways: its position selects the row of texts in
 * OrvoKitText.cpp, and its raw-value entry gives it a string form. A new key therefore needs a row
 * at the same position there and an entry in the table here.
 */
#pragma once

#include "OrvoKit/Foundation/RawValue.h"
#include "OrvoKit/Texts/OrvoLanguage.h"

#include <QString>

namespace orvo::kit {

// The kit's own captions. Each key has one fixed text per language; `%@` marks where
// OrvoKitStrings::format puts an argument.
enum class OrvoKitText {
    // Values run from 0 without gaps. A key inserted in the middle moves all later ones, so its
    // row must go in at the same place.
    settings,
    checkForUpdates,
    about,
    quit,
    version,
    updates,
    updatesDetail,
    // Same words as `checkForUpdates`, but without the ellipsis.
    checkForUpdatesButton,
    linksHeader,
    website,
    support,
    privacy,
    terms,
    // Has three placeholders, filled in the same order in all three languages.
    credit,
    signature,
    next,
    back,
    // The underscore avoids the C++ keyword; the raw value is plain "continue".
    continue_,
    getStarted,
    skip,
    grant,
    granted,
    reviewIntroduction,
    settingsWindowTitle,
    appearance,
    appearanceLight,
    appearanceDark,
    appearanceSystem,
    showOrvito,
    showOrvitoDetail,
};

template <> struct RawValueTable<OrvoKitText> {
    using K = OrvoKitText;
    // The number of entries is checked against the number of text rows at compile time.
    static constexpr std::array entries{
        RawEntry<K>{K::settings, u"settings"},
        RawEntry<K>{K::checkForUpdates, u"checkForUpdates"},
        RawEntry<K>{K::about, u"about"},
        RawEntry<K>{K::quit, u"quit"},
        RawEntry<K>{K::version, u"version"},
        RawEntry<K>{K::updates, u"updates"},
        RawEntry<K>{K::updatesDetail, u"updatesDetail"},
        RawEntry<K>{K::checkForUpdatesButton, u"checkForUpdatesButton"},
        RawEntry<K>{K::linksHeader, u"linksHeader"},
        RawEntry<K>{K::website, u"website"},
        RawEntry<K>{K::support, u"support"},
        RawEntry<K>{K::privacy, u"privacy"},
        RawEntry<K>{K::terms, u"terms"},
        RawEntry<K>{K::credit, u"credit"},
        RawEntry<K>{K::signature, u"signature"},
        RawEntry<K>{K::next, u"next"},
        RawEntry<K>{K::back, u"back"},
        RawEntry<K>{K::continue_, u"continue"},
        RawEntry<K>{K::getStarted, u"getStarted"},
        RawEntry<K>{K::skip, u"skip"},
        RawEntry<K>{K::grant, u"grant"},
        RawEntry<K>{K::granted, u"granted"},
        RawEntry<K>{K::reviewIntroduction, u"reviewIntroduction"},
        RawEntry<K>{K::settingsWindowTitle, u"settingsWindowTitle"},
        RawEntry<K>{K::appearance, u"appearance"},
        RawEntry<K>{K::appearanceLight, u"appearanceLight"},
        RawEntry<K>{K::appearanceDark, u"appearanceDark"},
        RawEntry<K>{K::appearanceSystem, u"appearanceSystem"},
        RawEntry<K>{K::showOrvito, u"showOrvito"},
        RawEntry<K>{K::showOrvitoDetail, u"showOrvitoDetail"},
    };
};

// The three texts of one key.
struct OrvoKitTextTable {
    QString pt;
    QString en;
    QString es;

    friend bool operator==(const OrvoKitTextTable&, const OrvoKitTextTable&) = default;
};

// All three translations at once, with placeholders left in place.
OrvoKitTextTable table(OrvoKitText key);
// The key's text in the language, placeholders left in place.
QString text(OrvoKitText key, OrvoLanguage language);

} // namespace orvo::kit
