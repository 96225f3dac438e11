#pragma once

#include "platform/datadetector/DateMatch.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>

#include <vector>

namespace orvo::platform::datadetector {

// Finds date and time phrases in a text. The title parsers hold one of these, so that their
// tests can give the matches they need through a stub.
class DateDetecting {
public:
    virtual ~DateDetecting() = default;

    // The date phrases of the text in text order, none overlapping, each with its UTF-16
    // range in `text` and its instants placed relative to `referenceDate` in `calendar`
    // (whose zone and day arithmetic are used). Safe to call from any thread.
    virtual std::vector<DateMatch> matches(const QString& text, Date referenceDate,
                                           const Calendar& calendar) const = 0;
};

} // namespace orvo::platform::datadetector
