#pragma once

#include "platform/datadetector/PhraseTable.h"

#include <QString>

namespace orvo::platform::datadetector {

// Our own words for a language, beside those ICU's data gives (month, weekday and relative
// day names): the small words that join a date phrase, its units and its set phrases. Every
// language gets the universal ones ("am", "pm", "15h", dashes); English, Portuguese, Czech
// and Spanish have tables of their own.
void addOwnWords(const QString& languageCode, PhraseTable& table);

// Abbreviated month names that are everyday words of the language ("out" and "set" in
// Portuguese, every Czech abbreviation), which are therefore never read as months.
bool monthAbbreviationIsOrdinaryWord(const QString& languageCode, const QString& foldedName);

} // namespace orvo::platform::datadetector
