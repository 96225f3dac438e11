#pragma once

#include "Tivani/Dates/DateIntervalFormatter.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QString>

#include <optional>

namespace orvo::app {

// The text of an event's time span, naming the event's own zone when it is not the one the
// text is written in: "10:00 - 11:00 AM (GMT-3)".
class EventDuration {
public:
    EventDuration() = delete;

    // Formats in `timeZone` when given and different from the formatter's zone; the
    // formatter is lent for the call and left with its own zone afterwards.
    static QString duration(platform::Date from, platform::Date to,
                            const std::optional<platform::TimeZone>& timeZone,
                            DateIntervalFormatter& formatter);

    // The zone's name in the suffix: "+0" is dropped wherever it occurs ("GMT+01" → "GMT1").
    static QString zoneSuffix(const QString& abbreviation);
};

} // namespace orvo::app
