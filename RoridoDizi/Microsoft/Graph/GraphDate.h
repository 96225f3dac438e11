#pragma once

#include "RoridoDizi/Microsoft/Graph/GraphDateTimeZone.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QString>

#include <optional>

namespace orvo::core {

// Graph's date-time texts and the instants they stand for.
struct GraphDate {
    GraphDate() = delete;

    // The instant at which the wall clock of the record's zone reads its "dateTime":
    // "yyyy-MM-ddTHH:mm:ss" with an optional fraction of 1 to 9 digits (Graph sends seven),
    // nothing before or after it. None when the text does not read; a zone that cannot be
    // found counts as UTC.
    static std::optional<platform::Date> parse(const GraphDateTimeZone& value);

    // "yyyy-MM-ddTHH:mm:ss": the wall-clock time of the instant in the zone, no fraction and
    // no zone designator. The caller names the zone beside it.
    static QString format(platform::Date date, const platform::TimeZone& zone);

    // "yyyy-MM-ddTHH:mm:ssZ" in UTC, the fraction dropped: Graph's query parameters.
    static QString iso8601(platform::Date date);

    // The zone a Graph zone name stands for: an identifier the zone database knows
    // ("Europe/Prague", "UTC"), else a Windows zone name ("Pacific Standard Time") through the
    // database's Windows table. None when neither finds a zone.
    static std::optional<platform::TimeZone> timeZone(const QString& name);
};

} // namespace orvo::core
