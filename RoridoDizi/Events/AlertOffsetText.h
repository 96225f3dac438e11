#pragma once

#include "platform/foundation/Locale.h"

#include <QString>

namespace orvo::core {

// The short label of an alert row: "15 min before", "1 dia antes", "At time of event".
class AlertOffsetText {
public:
    AlertOffsetText() = delete;

    // `offset` is in seconds from the event's start, negative before it. Portuguese for a
    // locale whose language is "pt", English otherwise.
    static QString title(double offset, const platform::Locale& locale);
};

} // namespace orvo::core
