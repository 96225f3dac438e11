#pragma once

#include "RoridoDizi/Meetings/MeetingInstructions.h"
#include "platform/foundation/TextRange.h"

#include <QString>
#include <QStringList>

namespace orvo::core {

// Finds meeting instructions in a title written in Portuguese or English, with the same
// patterns for both: "no Teams" or "#teams", e-mail addresses, a place after "no", "na",
// "em", "at" or "@", and capitalised names after "com" or "with".
class MeetingInstructionParser {
public:
    MeetingInstructionParser() = delete;

    // `title` as typed, which the ranges index; `cleanedTitle` the same title after the
    // title parser removed its dates, times and calendar, from which the cleaned title
    // comes.
    static MeetingInstructions parse(const QString& title, const QString& cleanedTitle);

    // The addresses in any text, in order, each once whatever its case, as first written.
    static QStringList emails(const QString& text);

    // The text without addresses, Teams phrases and a dangling connector word, with blanks
    // collapsed, no blank before ",", "." or ";", and tidy characters trimmed.
    static QString strip(const QString& text);

    // The capitalised names of the first "com …" or "with …" list, each once whatever its
    // case.
    static QStringList names(const QString& text);

    // Whether `value`, the words after `preposition` (lower case, or "@"), read as a place:
    // a street or address word first, or enough capitalised words that are not an
    // acronym. `valueRange` is where the value stands in `text`.
    static bool looksLikePlace(const QString& value, const QString& preposition,
                               platform::TextRange valueRange, const QString& text);
};

} // namespace orvo::core
