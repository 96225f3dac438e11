#include "platform/calendarstore/ItemZone.h"

#include "platform/calendarstore/IcalSupport.h"
#include "platform/foundation/IcuText.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>

#include <QSet>

#include <cmath>
#include <mutex>

namespace orvo::platform::calendarstore {
namespace {

constexpr double millisecondsPerSecond = 1000.0;

std::optional<TimeZone> zoneFromWindowsName(const QString& name) {
    icu::UnicodeString identifier;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getIDForWindowsID(toIcu(name), nullptr, identifier, status);
    if (U_FAILURE(status) || identifier.isEmpty())
        return std::nullopt;
    return TimeZone::fromIdentifier(fromIcu(identifier));
}

std::optional<TimeZone> resolveSystemZone(const QString& tzid) {
    if (auto zone = TimeZone::fromIdentifier(tzid))
        return zone;
    // Vendor prefixes put one or more path segments before the zone's own name; try the
    // suffixes from the longest to the shortest.
    if (tzid.startsWith(u'/')) {
        const QStringList segments = tzid.split(u'/', Qt::SkipEmptyParts);
        for (qsizetype first = 1; first < segments.size(); ++first) {
            const QString candidate = segments.mid(first).join(u'/');
            if (candidate.contains(u'/') || first == segments.size() - 1)
                if (auto zone = TimeZone::fromIdentifier(candidate))
                    return zone;
        }
    }
    return zoneFromWindowsName(tzid);
}

} // namespace

EmbeddedZone::EmbeddedZone(icalcomponent_impl* vtimezone) : zone_(icaltimezone_new()) {
    icaltimezone_set_component(zone_, icalcomponent_new_clone(vtimezone));
}

EmbeddedZone::~EmbeddedZone() { icaltimezone_free(zone_, 1); }

Date EmbeddedZone::instant(const LocalDateTime& local) const {
    const time_t seconds = icaltime_as_timet_with_zone(floatingIcal(local), zone_);
    return Date::fromSecondsSince1970(static_cast<double>(seconds));
}

LocalDateTime EmbeddedZone::local(Date instant) const {
    const auto seconds = static_cast<time_t>(std::floor(instant.secondsSince1970()));
    return localFromIcal(icaltime_from_timet_with_zone(seconds, 0, zone_));
}

ItemZone ItemZone::system(TimeZone zone, QString tzid) {
    ItemZone result(Kind::system);
    result.system_ = std::move(zone);
    result.tzid_ = std::move(tzid);
    return result;
}

ItemZone ItemZone::embedded(std::shared_ptr<const EmbeddedZone> zone, QString tzid) {
    ItemZone result(Kind::embedded);
    result.embedded_ = std::move(zone);
    result.tzid_ = std::move(tzid);
    return result;
}

Date ItemZone::instant(const LocalDateTime& local, const TimeZone& floatingZone) const {
    if (local.isDate)
        return instantOfWallTime(floatingZone, local);
    switch (kind_) {
    case Kind::floating: return instantOfWallTime(floatingZone, local);
    case Kind::utc: return Date::fromSecondsSince1970(static_cast<double>(local.wallSeconds()));
    case Kind::system: return instantOfWallTime(*system_, local);
    case Kind::embedded: return embedded_->instant(local);
    }
    return {};
}

LocalDateTime ItemZone::local(Date instant, const TimeZone& floatingZone, bool isDate) const {
    if (isDate)
        return wallTimeOfInstant(floatingZone, instant, true);
    switch (kind_) {
    case Kind::floating: return wallTimeOfInstant(floatingZone, instant);
    case Kind::utc: return wallTimeOfInstant(TimeZone::utc(), instant);
    case Kind::system: return wallTimeOfInstant(*system_, instant);
    case Kind::embedded: return embedded_->local(instant);
    }
    return {};
}

std::optional<TimeZone> ItemZone::timeZone(Date at) const {
    switch (kind_) {
    case Kind::floating: return std::nullopt;
    case Kind::utc: return TimeZone::utc();
    case Kind::system: return system_;
    case Kind::embedded: {
        const LocalDateTime wall = embedded_->local(at);
        const auto offset = wall.wallSeconds() -
                            static_cast<std::int64_t>(std::floor(at.secondsSince1970()));
        return TimeZone::fromSecondsFromGMT(static_cast<int>(offset));
    }
    }
    return std::nullopt;
}

Date instantOfWallTime(const TimeZone& zone, const LocalDateTime& local) {
    const double wallMilliseconds = static_cast<double>(local.wallSeconds()) * millisecondsPerSecond;
    int32_t rawOffset = 0;
    int32_t dstOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    if (const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(&zone.icu()))
        basic->getOffsetFromLocal(wallMilliseconds, UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER,
                                  rawOffset, dstOffset, status);
    else
        zone.icu().getOffset(wallMilliseconds, true, rawOffset, dstOffset, status);
    if (U_FAILURE(status))
        rawOffset = dstOffset = 0;
    return Date::fromMillisecondsSince1970(wallMilliseconds - rawOffset - dstOffset);
}

LocalDateTime wallTimeOfInstant(const TimeZone& zone, Date instant, bool isDate) {
    const double seconds = std::floor(instant.secondsSince1970());
    const auto offset = zone.secondsFromGMT(Date::fromSecondsSince1970(seconds));
    return LocalDateTime::fromWallSeconds(static_cast<std::int64_t>(seconds) + offset, isDate);
}

std::optional<TimeZone> systemZoneForTzid(const QString& tzid) {
    static std::mutex mutex;
    static QHash<QString, std::optional<TimeZone>> cache;
    std::lock_guard lock(mutex);
    auto found = cache.find(tzid);
    if (found == cache.end())
        found = cache.insert(tzid, resolveSystemZone(tzid));
    return found.value();
}

bool isUtcZone(const TimeZone& zone) {
    static const QSet<QString> utcNames{
        QStringLiteral("UTC"),           QStringLiteral("Etc/UTC"),  QStringLiteral("Etc/GMT"),
        QStringLiteral("GMT"),           QStringLiteral("Etc/UCT"),  QStringLiteral("UCT"),
        QStringLiteral("Etc/Universal"), QStringLiteral("Universal"), QStringLiteral("Etc/Zulu"),
        QStringLiteral("Zulu"),          QStringLiteral("Etc/GMT0"), QStringLiteral("GMT0")};
    const Date anyInstant;
    return utcNames.contains(zone.identifier()) && zone.secondsFromGMT(anyInstant) == 0 &&
           zone.secondsFromGMT(Date::fromSecondsSince1970(15'552'000)) == 0;
}

ItemZone ZoneTable::forTzid(const QString& tzid) {
    if (auto found = zones_.constFind(tzid); found != zones_.constEnd())
        return found.value();
    ItemZone zone = ItemZone::floating();
    if (auto system = systemZoneForTzid(tzid)) {
        zone = isUtcZone(*system) ? ItemZone::utc() : ItemZone::system(*system, tzid);
    } else if (calendar_) {
        const QByteArray wanted = toIcal(tzid);
        for (icalcomponent* candidate : childrenOf(calendar_, ICAL_VTIMEZONE_COMPONENT)) {
            icalproperty* identifier = icalcomponent_get_first_property(candidate, ICAL_TZID_PROPERTY);
            if (identifier && wanted == icalproperty_get_tzid(identifier)) {
                zone = ItemZone::embedded(std::make_shared<EmbeddedZone>(candidate), tzid);
                break;
            }
        }
    }
    // A TZID that is neither known nor defined in the file is read as floating.
    zones_.insert(tzid, zone);
    return zone;
}

} // namespace orvo::platform::calendarstore
