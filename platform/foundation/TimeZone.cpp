/*
 * Wraps shared ICU zones and answers questions about offset, daylight saving and names from them.
 * Lookups by identifier go through one cache for the whole process, and the detected system zone
 * is remembered beside it. A single mutex guards both and cannot be locked twice by one thread, so
 * code that holds it must not call fromIdentifier().
 */
#include "platform/foundation/TimeZone.h"

#include "platform/foundation/IcuText.h"
#include "platform/foundation/Locale.h"

#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>

#include <QHash>

#include <mutex>

namespace orvo::platform {
namespace {

// Zones are immutable once made, so one per identifier is shared by every copy and thread.
std::mutex zoneCacheMutex;
QHash<QString, std::shared_ptr<const icu::TimeZone>>& zoneCache() {
    static QHash<QString, std::shared_ptr<const icu::TimeZone>> cache;
    return cache;
}

// Null until current() has found a zone, and again after resetCurrent(). Read and written under
// zoneCacheMutex.
std::shared_ptr<const icu::TimeZone> currentZone;

} // namespace

std::optional<TimeZone> TimeZone::fromIdentifier(const QString& identifier) {
    if (identifier.isEmpty())
        return std::nullopt;
    std::lock_guard lock(zoneCacheMutex);
    auto& cache = zoneCache();
    if (auto found = cache.find(identifier); found != cache.end())
        return TimeZone(found.value());

    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toIcu(identifier)));
    icu::UnicodeString resolved;
    zone->getID(resolved);
    // ICU answers an unknown identifier with a zone of this special name that behaves as GMT, not
    // with null, so the name is what shows the failure. Asking for that very name is no failure.
    // Unknown identifiers are not cached.
    if (resolved == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID) &&
        identifier != QLatin1String(UCAL_UNKNOWN_ZONE_ID))
        return std::nullopt;
    std::shared_ptr<const icu::TimeZone> shared(zone.release());
    cache.insert(identifier, shared);
    return TimeZone(std::move(shared));
}

TimeZone TimeZone::fromSecondsFromGMT(int asked) {
    // A zone is less than a day from GMT (a calendar file's offsets have two digits of hours).
    // A larger offset, read from outside text, is held just under a day: its milliseconds must
    // fit the int ICU takes.
    constexpr int longestOffset = 24 * 3600 - 1;
    // 90000 becomes 86399, which is no whole minute and so ends in the SimpleTimeZone below.
    const int seconds = std::clamp(asked, -longestOffset, longestOffset);
    const int sign = seconds < 0 ? -1 : 1;
    const int magnitude = seconds * sign;
    if (magnitude % 60 == 0 && magnitude < 24 * 3600) {
        // For -12600 the magnitude is 12600: 3 hours and 1800 / 60 = 30 minutes, so "GMT-03:30".
        const auto identifier = QStringLiteral("GMT%1%2:%3")
                                    .arg(QChar(sign < 0 ? u'-' : u'+'))
                                    .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
                                    .arg(magnitude % 3600 / 60, 2, 10, QLatin1Char('0'));
        if (auto zone = fromIdentifier(identifier))
            return *zone;
    }
    // An offset with odd seconds gets a new zone outside the cache, with plain "GMT" as its
    // identifier.
    auto zone = std::make_shared<icu::SimpleTimeZone>(seconds * 1000, icu::UnicodeString(u"GMT"));
    return TimeZone(std::move(zone));
}

TimeZone TimeZone::current() {
    {
        // The lock must end with this block, because fromIdentifier() below takes the same mutex
        // and would otherwise deadlock.
        std::lock_guard lock(zoneCacheMutex);
        if (currentZone)
            return TimeZone(currentZone);
    }
    std::unique_ptr<icu::TimeZone> detected(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString identifier;
    detected->getID(identifier);
    std::optional<TimeZone> zone = fromIdentifier(fromIcu(identifier));
    // A detected zone whose identifier cannot be looked up is replaced by UTC, and that choice is
    // remembered too.
    TimeZone result = zone ? *zone : utc();
    std::lock_guard lock(zoneCacheMutex);
    currentZone = result.zone_;
    return result;
}

void TimeZone::resetCurrent() {
    std::lock_guard lock(zoneCacheMutex);
    currentZone.reset();
}

TimeZone TimeZone::utc() {
    static const TimeZone zone = *fromIdentifier(QStringLiteral("UTC"));
    return zone;
}

QString TimeZone::identifier() const {
    icu::UnicodeString identifier;
    zone_->getID(identifier);
    return fromIcu(identifier);
}

int TimeZone::secondsFromGMT(Date at) const {
    int32_t rawOffset = 0;
    int32_t dstOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The false says that the date is in UTC, not local wall time. Offsets come in milliseconds:
    // 3600000 raw and 3600000 for daylight saving make 7200 seconds. A failed lookup gives 0, the
    // same as GMT.
    zone_->getOffset(at.millisecondsSince1970(), false, rawOffset, dstOffset, status);
    return U_SUCCESS(status) ? (rawOffset + dstOffset) / 1000 : 0;
}

bool TimeZone::isDaylightSavingTime(Date at) const {
    int32_t rawOffset = 0;
    int32_t dstOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone_->getOffset(at.millisecondsSince1970(), false, rawOffset, dstOffset, status);
    return U_SUCCESS(status) && dstOffset != 0;
}

QString TimeZone::localizedName(Date at, const QString& localeIdentifier, bool shortForm) const {
    icu::UnicodeString name;
    const auto style = shortForm ? icu::TimeZone::SHORT_GMT : icu::TimeZone::LONG;
    zone_->getDisplayName(isDaylightSavingTime(at), style,
                          icu::Locale(Locale(localeIdentifier).icuName().constData()), name);
    return fromIcu(name);
}

bool operator==(const TimeZone& a, const TimeZone& b) {
    // Copies share a pointer, which settles the question quickly; otherwise ICU compares the zones
    // themselves.
    return a.zone_ == b.zone_ || *a.zone_ == *b.zone_;
}

} // namespace orvo::platform
