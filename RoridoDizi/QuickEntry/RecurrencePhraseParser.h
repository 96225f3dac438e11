#pragma once

#include "RoridoDizi/QuickEntry/EventTitleParserLanguage.h"
#include "RoridoDizi/QuickEntry/RecurrencePhrase.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TextRange.h"

#include <QString>

#include <optional>
#include <span>

namespace orvo::core {

// Finds how a typed title says its event repeats ("toda segunda e quarta até 30/6",
// "every weekday", "every other week for 10 times"), in Portuguese or English; the universal
// language tries Portuguese first, and Czech has no repeat phrases.
class RecurrencePhraseParser {
public:
    RecurrencePhraseParser() = delete;

    // The first phrase that a rule of the language reads, with an ending ("3 vezes",
    // "until 6/30") that follows it directly or after a clock time ("às 9h até 30/6").
    // `reference` and `calendar` place an until date typed without a year: this year, or next
    // year once the day has passed.
    static std::optional<RecurrencePhrase> parse(const QString& text, platform::Date reference,
                                                 const platform::Calendar& calendar,
                                                 EventTitleParserLanguage language);

    // The text with every range blanked by as many spaces, so that the title readers do not
    // take the phrase's numbers and weekdays for the event's own, and every offset stays
    // valid. A range that does not lie inside the text is skipped.
    static QString masking(std::span<const platform::TextRange> ranges, const QString& text);
};

} // namespace orvo::core
