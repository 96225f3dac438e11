#include "platform/calendarstore/ItemZone.h"

#include "platform/calendarstore/ExpansionBudget.h"
#include "platform/calendarstore/IcalSupport.h"
#include "platform/foundation/IcuText.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>

#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <utility>

namespace orvo::platform::calendarstore {
namespace {

Q_LOGGING_CATEGORY(zoneLog, "orvo.calendarstore")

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

// libical works out every change of a zone the file defines, from each observance's start
// on, the first time the zone is used; a rule that changes every second would keep it busy
// for good. Real zones change a few times a year; this bounds the changes worked out for one
// zone, and the file's budget bounds those of all its zones together.
constexpr std::int64_t zoneChangesLimit = 100'000;
// libical works changes out up to a few years past the year asked for. The zone is asked for
// no year after this one: later times take the offsets of a year this far.
constexpr int lastYearAsked = 2040;
constexpr int yearsLibicalAdds = 5;
constexpr int lastYearWorkedOut = lastYearAsked + yearsLibicalAdds;
// Twenty-eight years keep the weekdays of the dates (but for a skipped leap day at a
// century), so a time moved back by a multiple of them meets the same daylight-saving rules.
constexpr std::int64_t yearsOfSameWeekdays = 28;
constexpr std::int64_t secondsOfSameWeekdays = (yearsOfSameWeekdays * 365 + 7) * 86'400;

int listLength(const short* values, int capacity) {
    int length = 0;
    while (length < capacity && values[length] != ICAL_RECURRENCE_ARRAY_MAX)
        ++length;
    return length;
}

// At most how many days of a year or month one BYDAY list picks.
std::int64_t daysPicked(const icalrecurrencetype& rule, bool withinMonth) {
    std::int64_t days = 0;
    for (int at = 0; at < ICAL_BY_DAY_SIZE && rule.by_day[at] != ICAL_RECURRENCE_ARRAY_MAX; ++at)
        days += icalrecurrencetype_day_position(rule.by_day[at]) != 0 ? 1 : withinMonth ? 5 : 53;
    return std::max<std::int64_t>(days, 1);
}

// An upper bound of the changes one observance's rule makes up to the last year libical works
// out; none for a rule that repeats more often than monthly.
std::optional<std::int64_t> changesOfRule(const icalrecurrencetype& rule, int firstYear) {
    std::int64_t perYear = 0;
    if (rule.freq == ICAL_YEARLY_RECURRENCE)
        perYear = 1;
    else if (rule.freq == ICAL_MONTHLY_RECURRENCE)
        perYear = 12;
    else
        return std::nullopt;
    const bool withinMonth = rule.freq == ICAL_MONTHLY_RECURRENCE || rule.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX;
    std::int64_t changes = perYear * daysPicked(rule, withinMonth);
    for (const auto& [values, capacity] :
         {std::pair{rule.by_second, ICAL_BY_SECOND_SIZE}, std::pair{rule.by_minute, ICAL_BY_MINUTE_SIZE},
          std::pair{rule.by_hour, ICAL_BY_HOUR_SIZE}, std::pair{rule.by_month_day, ICAL_BY_MONTHDAY_SIZE},
          std::pair{rule.by_year_day, ICAL_BY_YEARDAY_SIZE}, std::pair{rule.by_week_no, ICAL_BY_WEEKNO_SIZE},
          std::pair{rule.by_month, ICAL_BY_MONTH_SIZE}})
        changes *= std::max(listLength(values, capacity), 1);
    const std::int64_t years = std::max(1, lastYearWorkedOut - std::max(firstYear, 0));
    return changes * years / std::max<std::int64_t>(rule.interval, 1);
}

std::vector<icalcomponent*> observancesOf(icalcomponent* vtimezone) {
    std::vector<icalcomponent*> found = childrenOf(vtimezone, ICAL_XSTANDARD_COMPONENT);
    for (icalcomponent* daylight : childrenOf(vtimezone, ICAL_XDAYLIGHT_COMPONENT))
        found.push_back(daylight);
    return found;
}

// At most how many changes libical works out for the zone: each observance's start and
// added dates, and what its rules make. None when that is more than one zone may cost.
std::optional<std::int64_t> changesOfZone(icalcomponent* vtimezone) {
    std::int64_t changes = 0;
    for (icalcomponent* observance : observancesOf(vtimezone)) {
        icalproperty* start = icalcomponent_get_first_property(observance, ICAL_DTSTART_PROPERTY);
        const int firstYear = start ? icalproperty_get_dtstart(start).year : 0;
        changes += 1 + static_cast<std::int64_t>(propertiesOf(observance, ICAL_RDATE_PROPERTY).size());
        for (icalproperty* property : propertiesOf(observance, ICAL_RRULE_PROPERTY)) {
            const auto ruleChanges = changesOfRule(icalproperty_get_rrule(property), firstYear);
            if (!ruleChanges)
                return std::nullopt;
            changes += *ruleChanges;
            if (changes > zoneChangesLimit)
                return std::nullopt;
        }
        if (changes > zoneChangesLimit)
            return std::nullopt;
    }
    return changes;
}

// What a zone whose changes cannot be worked out is read as: the offset of its standard
// time (or of its first observance), for good.
TimeZone fixedOffsetOf(icalcomponent* vtimezone) {
    const std::vector<icalcomponent*> observances = observancesOf(vtimezone);
    if (!observances.empty())
        if (icalproperty* offset = icalcomponent_get_first_property(observances.front(), ICAL_TZOFFSETTO_PROPERTY))
            return TimeZone::fromSecondsFromGMT(icalproperty_get_tzoffsetto(offset));
    return TimeZone::utc();
}

// How many whole blocks of `secondsOfSameWeekdays` a wall time or instant lies after the last
// year the zone is asked for.
std::int64_t blocksPastLastYearAsked(std::int64_t seconds) {
    const std::int64_t lastAsked = LocalDateTime::date(lastYearAsked, 12, 31).wallSeconds();
    if (seconds <= lastAsked)
        return 0;
    return (seconds - lastAsked) / secondsOfSameWeekdays + 1;
}

} // namespace

EmbeddedZone::EmbeddedZone(icalcomponent_impl* vtimezone) : zone_(icaltimezone_new()) {
    icaltimezone_set_component(zone_, icalcomponent_new_clone(vtimezone));
}

EmbeddedZone::~EmbeddedZone() { icaltimezone_free(zone_, 1); }

Date EmbeddedZone::instant(const LocalDateTime& local) const {
    const std::int64_t shift = blocksPastLastYearAsked(local.wallSeconds()) * secondsOfSameWeekdays;
    LocalDateTime asked = local.addingSeconds(-shift);
    asked.isDate = local.isDate;
    const time_t seconds = icaltime_as_timet_with_zone(floatingIcal(asked), zone_);
    return Date::fromSecondsSince1970(static_cast<double>(seconds + shift));
}

LocalDateTime EmbeddedZone::local(Date instant) const {
    const auto seconds = static_cast<std::int64_t>(std::floor(instant.secondsSince1970()));
    const std::int64_t shift = blocksPastLastYearAsked(seconds) * secondsOfSameWeekdays;
    const LocalDateTime asked =
        localFromIcal(icaltime_from_timet_with_zone(static_cast<time_t>(seconds - shift), 0, zone_));
    return asked.addingSeconds(shift);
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

ZoneTable::ZoneTable(icalcomponent* calendar)
    : calendar_(calendar), changesLeft_(ExpansionLimits().steps) {}

ItemZone ZoneTable::forTzid(const QString& tzid) {
    if (auto found = zones_.constFind(tzid); found != zones_.constEnd())
        return found.value();
    ItemZone zone = ItemZone::floating();
    if (auto system = systemZoneForTzid(tzid)) {
        zone = isUtcZone(*system) ? ItemZone::utc() : ItemZone::system(*system, tzid);
    } else if (icalcomponent* vtimezone = definitionOf(tzid)) {
        zone = zoneDefinedIn(vtimezone, tzid);
    }
    // A TZID that is neither known nor defined in the file is read as floating.
    zones_.insert(tzid, zone);
    return zone;
}

icalcomponent* ZoneTable::definitionOf(const QString& tzid) {
    if (!calendar_)
        return nullptr;
    if (!definitionsRead_) {
        definitionsRead_ = true;
        for (icalcomponent* candidate : childrenOf(calendar_, ICAL_VTIMEZONE_COMPONENT)) {
            icalproperty* identifier = icalcomponent_get_first_property(candidate, ICAL_TZID_PROPERTY);
            const QByteArray name = identifier ? QByteArray(icalproperty_get_tzid(identifier)) : QByteArray();
            if (identifier && !definitions_.contains(name))
                definitions_.insert(name, candidate);
        }
    }
    return definitions_.value(toIcal(tzid), nullptr);
}

// Every zone the file defines and uses is paid for from one budget, so that many zones each
// within the bound of one cannot keep a read busy together.
ItemZone ZoneTable::zoneDefinedIn(icalcomponent* vtimezone, const QString& tzid) {
    if (const auto changes = changesOfZone(vtimezone)) {
        changesLeft_ -= *changes;
        if (changesLeft_ < 0)
            throw ExpansionBudgetExceeded();
        return ItemZone::embedded(std::make_shared<EmbeddedZone>(vtimezone), tzid);
    }
    qCWarning(zoneLog) << "the zone" << tzid
                       << "changes more often than its changes can be worked out; read at a fixed offset";
    return ItemZone::system(fixedOffsetOf(vtimezone), tzid);
}

} // namespace orvo::platform::calendarstore
