/*
 * Turns a time zone and an instant into a short display name through ICU. The two public functions
 * differ only in the locale and the ICU style they pass to one shared helper, which takes its
 * formatter from a cache kept per thread. A formatter that cannot be built shows up as an empty
 * string, not as an error.
 */
#include "RoridoDizi/Meetings/ZoneNames.h"

#include "platform/foundation/IcuText.h"

#include <unicode/locid.h>
#include <unicode/tzfmt.h>

#include <map>
#include <memory>

namespace orvo::core {

namespace {

// Zone formatters are costly to build and not safe to share between threads: one per locale
// on each thread.
icu::TimeZoneFormat* zoneFormat(const QByteArray& locale) {
    thread_local std::map<QByteArray, std::unique_ptr<icu::TimeZoneFormat>> formats;
    auto found = formats.find(locale);
    if (found == formats.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::TimeZoneFormat> format(
            icu::TimeZoneFormat::createInstance(icu::Locale(locale.constData()), status));
        // The null result is cached as well, so a locale for which ICU reports a failure is tried
        // once per thread and gives an empty name from then on.
        if (U_FAILURE(status))
            format.reset();
        found = formats.emplace(locale, std::move(format)).first;
    }
    return found->second.get();
}

QString zoneName(const platform::TimeZone& zone, const QByteArray& locale,
                 UTimeZoneFormatStyle style, platform::Date at) {
    icu::TimeZoneFormat* format = zoneFormat(locale);
    if (!format)
        return {};
    icu::UnicodeString name;
    format->format(style, zone.icu(), at.millisecondsSince1970(), name);
    return platform::fromIcu(name);
}

} // namespace

QString zoneAbbreviation(const platform::TimeZone& zone, platform::Date at) {
    return zoneName(zone, QByteArrayLiteral("en_US"), UTZFMT_STYLE_SPECIFIC_SHORT, at);
}

QString zoneShortGenericName(const platform::TimeZone& zone, const platform::Locale& locale,
                             platform::Date at) {
    return zoneName(zone, locale.icuName(), UTZFMT_STYLE_GENERIC_SHORT, at);
}

} // namespace orvo::core
