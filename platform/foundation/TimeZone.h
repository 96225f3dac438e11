#pragma once

#include "platform/foundation/Date.h"

#include <QString>

#include <unicode/uversion.h>

#include <memory>
#include <optional>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace orvo::platform {

// A time zone from the system's zone database (ICU). Cheap to copy: copies share one
// immutable ICU zone.
class TimeZone {
public:
    // The zone of the given identifier ("Europe/Prague", "UTC", "GMT+02:00"), or none when
    // the database has no such zone.
    static std::optional<TimeZone> fromIdentifier(const QString& identifier);
    // A fixed offset; one of a day or more is held just under a day.
    static TimeZone fromSecondsFromGMT(int seconds);
    // The zone the system uses now (TZ, then /etc/localtime).
    static TimeZone current();
    // Forgets the zone `current()` found, after the system announced a change of zone.
    static void resetCurrent();
    static TimeZone utc();

    QString identifier() const;
    int secondsFromGMT(Date at) const;
    bool isDaylightSavingTime(Date at) const;
    // Localised name such as "Central European Standard Time"; short form "GMT+1".
    QString localizedName(Date at, const QString& localeIdentifier, bool shortForm) const;

    const icu::TimeZone& icu() const { return *zone_; }

    friend bool operator==(const TimeZone& a, const TimeZone& b);

private:
    explicit TimeZone(std::shared_ptr<const icu::TimeZone> zone) : zone_(std::move(zone)) {}
    std::shared_ptr<const icu::TimeZone> zone_;
};

} // namespace orvo::platform
