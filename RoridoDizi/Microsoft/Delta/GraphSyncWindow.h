#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QJsonObject>

namespace orvo::platform {
class JsonWriter;
}

namespace orvo::core {

// The date window of a calendar view: from `start` (inclusive) to `end`.
struct GraphSyncWindow {
    platform::Date start;
    platform::Date end;

    // The month of `date` in `calendar`, with `monthsBefore` whole months before it and
    // `monthsAfter` after it: from the first instant of the first month to the first instant
    // of the month after the last.
    static GraphSyncWindow around(platform::Date date, const platform::Calendar& calendar,
                                  int monthsBefore, int monthsAfter);

    // Both ends inclusive.
    bool contains(platform::Date from, platform::Date to) const {
        return start <= from && to <= end;
    }

    // {"start": seconds since 1970, "end": seconds since 1970}.
    QJsonObject toJson() const;
    // The same members as toJson, straight as bytes.
    void write(platform::JsonWriter& writer) const;
    // Throws platform::JsonError when a member is missing or not a number.
    static GraphSyncWindow fromJson(const QJsonValue& value);

    friend bool operator==(const GraphSyncWindow&, const GraphSyncWindow&) = default;
};

} // namespace orvo::core
