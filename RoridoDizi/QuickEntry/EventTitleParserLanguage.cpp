/*
 * Ties the stored text of the language setting, the user's preferred languages and the reader
 * objects together. rawValue is the one table of codes: both lookups walk
 * kAllEventTitleParserLanguages and compare through it, so a language absent from that array is
 * never found. parser then turns the chosen value into a reader.
 */
#include "RoridoDizi/QuickEntry/EventTitleParserLanguage.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/QuickEntry/CzechEventTitleParser.h"
#include "RoridoDizi/QuickEntry/EnglishEventTitleParser.h"
#include "RoridoDizi/QuickEntry/PortugueseEventTitleParser.h"
#include "RoridoDizi/QuickEntry/UniversalEventTitleParser.h"

namespace orvo::core {

QString rawValue(EventTitleParserLanguage language) {
    switch (language) {
    case EventTitleParserLanguage::english:
        return QStringLiteral("en");
    case EventTitleParserLanguage::czech:
        return QStringLiteral("cs");
    case EventTitleParserLanguage::portuguese:
        return QStringLiteral("pt");
    case EventTitleParserLanguage::universal:
        return QStringLiteral("*");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::optional<EventTitleParserLanguage> eventTitleParserLanguageFromRaw(const QString& text) {
    for (EventTitleParserLanguage language : kAllEventTitleParserLanguages) {
        if (rawValue(language) == text)
            return language;
    }
    return std::nullopt;
}

EventTitleParserLanguage eventTitleParserLanguage(const QStringList& preferredLocalizations) {
    // The user's order decides, not the array's: "de", "pt", "en" gives Portuguese.
    for (const QString& localization : preferredLocalizations) {
        const QString code = Localizations::baseLanguageCode(localization);
        for (EventTitleParserLanguage language : kAllEventTitleParserLanguages) {
            // Universal is kept out of the search, since its "*" stands for no single language; it
            // is the fallback below.
            if (language != EventTitleParserLanguage::universal && rawValue(language) == code)
                return language;
        }
    }
    return EventTitleParserLanguage::universal;
}

// The pointer leads to a shared instance, which the caller must not delete.
const EventTitleParsing* parser(EventTitleParserLanguage language) {
    switch (language) {
    case EventTitleParserLanguage::english:
        return &EnglishEventTitleParser::shared();
    case EventTitleParserLanguage::czech:
        return &CzechEventTitleParser::shared();
    case EventTitleParserLanguage::universal:
        return &UniversalEventTitleParser::shared();
    case EventTitleParserLanguage::portuguese:
        return &PortugueseEventTitleParser::shared();
    }
    return nullptr;
}

} // namespace orvo::core
