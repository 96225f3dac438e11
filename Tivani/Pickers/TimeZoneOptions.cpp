/*
 * Produces the list of selectable time zones and the text that shows them.
 * knownTimeZoneIdentifiers collects names from ICU and passes them through IanaZoneNames;
 * timeZoneOptions pairs such names with their offset at one moment and sorts them. The offsets are
 * a snapshot, so a list made before a clock change does not follow it.
 */
#include "Tivani/Pickers/TimeZoneOptions.h"

#include "platform/foundation/Collation.h"
#include "platform/foundation/IcuText.h"
#include "platform/foundation/TimeZone.h"

#include <unicode/strenum.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace orvo::app {

QString TimeZoneOption::title() const {
    return u'(' + gmtDisplayString(secondsFromGMT) + QStringLiteral(") ") + identifier;
}

QString gmtDisplayString(int secondsFromGMT) {
    // Splitting the magnitude keeps the minus sign out of the minutes: 20700 gives 5 and 45,
    // "GMT+05:45", and -12600 gives "GMT-03:30". Leftover seconds are dropped.
    const int magnitude = std::abs(secondsFromGMT);
    return QStringLiteral("GMT%1%2:%3")
        .arg(secondsFromGMT < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 3600 / 60, 2, 10, QLatin1Char('0'));
}

QStringList knownTimeZoneIdentifiers(const IanaZoneNames& names) {
    // UTC is no location, yet events and people pick it.
    QStringList identifiers{QStringLiteral("UTC")};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> zones(icu::TimeZone::createTimeZoneIDEnumeration(
        UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
    // If ICU fails here, UTC is still offered.
    if (U_FAILURE(status) || zones == nullptr)
        return identifiers;
    while (const icu::UnicodeString* zone = zones->snext(status)) {
        if (U_FAILURE(status))
            break;
        identifiers.append(names.ianaName(platform::fromIcu(*zone)));
    }
    // Two ICU zones may translate to the same name. The first occurrence is kept, so UTC stays on
    // top.
    identifiers.removeDuplicates();
    return identifiers;
}

std::vector<TimeZoneOption> timeZoneOptions(platform::Date at, const platform::Locale& locale,
                                            const QStringList& identifiers) {
    std::vector<TimeZoneOption> options;
    options.reserve(std::size_t(identifiers.size()));
    for (const QString& identifier : identifiers)
        if (const auto zone = platform::TimeZone::fromIdentifier(identifier))
            options.push_back({identifier, zone->secondsFromGMT(at)});
    const platform::CollationOptions caseless{.caseInsensitive = true};
    std::stable_sort(
        options.begin(), options.end(), [&](const TimeZoneOption& a, const TimeZoneOption& b) {
            // Raw seconds are compared, so west comes before east: -12600, 0, 20700.
            if (a.secondsFromGMT != b.secondsFromGMT)
                return a.secondsFromGMT < b.secondsFromGMT;
            return platform::localizedCompare(a.identifier, b.identifier, locale, caseless) < 0;
        });
    return options;
}

} // namespace orvo::app
