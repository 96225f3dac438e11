#pragma once

#include "OrvoKit/Foundation/RawValue.h"

#include <QStringList>

namespace orvo::kit {

// The kit's three languages, in this order.
enum class OrvoLanguage { pt, en, es };

template <> struct RawValueTable<OrvoLanguage> {
    static constexpr std::array entries{
        RawEntry<OrvoLanguage>{OrvoLanguage::pt, u"pt"},
        RawEntry<OrvoLanguage>{OrvoLanguage::en, u"en"},
        RawEntry<OrvoLanguage>{OrvoLanguage::es, u"es"},
    };
};

// Which kit language this process speaks, from the application's localisations and the
// user's preferred languages.
class OrvoLanguageChoice {
public:
    OrvoLanguageChoice() = delete;

    // Read anew at every call, never cached, so a change of the user's languages reaches
    // every text built after it.
    static OrvoLanguage current();

    // The first preferred language that the application offers; English when none is and
    // the application offers English.
    static OrvoLanguage resolve(const QStringList& preferred, const QStringList& available);

    // The localisations the application ships, as identifiers ("pt-BR", "en", "Base"). Left
    // empty, every kit language counts as offered.
    static void setApplicationLocalizations(const QStringList& identifiers);
    static QStringList applicationLocalizations();
};

} // namespace orvo::kit
