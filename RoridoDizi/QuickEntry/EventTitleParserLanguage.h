#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace orvo::core {

class EventTitleParsing;

// The language typed titles are read in, a preference of its own ("en", "cs", "pt", or "*"
// for any language through the date detector).
enum class EventTitleParserLanguage { english, czech, portuguese, universal };

// The choices of the settings page, in this order.
inline constexpr std::array<EventTitleParserLanguage, 4> kAllEventTitleParserLanguages = {
    EventTitleParserLanguage::english, EventTitleParserLanguage::czech,
    EventTitleParserLanguage::portuguese, EventTitleParserLanguage::universal};

QString rawValue(EventTitleParserLanguage language);
// Exact comparison: "EN" names no language.
std::optional<EventTitleParserLanguage> eventTitleParserLanguageFromRaw(const QString& rawValue);

// The default from the user's preferred languages: the first whose leading letters, lower
// case, are "en", "cs" or "pt"; universal when none is.
EventTitleParserLanguage eventTitleParserLanguage(const QStringList& preferredLocalizations);

// The language's reader; none for a language whose reader this build does not have, whose
// titles then yield only their "/calendar" tokens.
const EventTitleParsing* parser(EventTitleParserLanguage language);

} // namespace orvo::core
