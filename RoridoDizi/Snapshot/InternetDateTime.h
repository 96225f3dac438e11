#pragma once

#include "platform/foundation/Date.h"

#include <QString>

#include <optional>

namespace orvo::core {

// The one date form of the snapshot files: "2024-06-10T08:00:00Z", UTC, whole seconds. The
// reader takes nothing else (no fractions, no offsets, no lower-case letters), so that a
// file either is in the form or is not read at all.
class InternetDateTime {
public:
    InternetDateTime() = delete;

    // Fractions of a second are dropped (towards the earlier second). None for an instant
    // outside the years 0000 to 9999 or not a finite number.
    static std::optional<QString> text(platform::Date date);
    // None unless the text is exactly in the form and names a real day and time.
    static std::optional<platform::Date> date(QStringView text);
};

} // namespace orvo::core
