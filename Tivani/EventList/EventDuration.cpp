/*
 * Formats an event's time span, adding the zone's short name when the event's zone differs from
 * the formatter's. The formatter is shared with the caller and is switched to the event's zone
 * only while the text is made.
 */
#include "Tivani/EventList/EventDuration.h"

#include "platform/foundation/IcuText.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace orvo::app {
namespace {

// The zone's short name at that instant in the formatter's language: "EST", "GMT+1".
QString abbreviation(const platform::TimeZone& zone, platform::Date at,
                     const platform::Locale& locale) {
    icu::UnicodeString name;
    zone.icu().getDisplayName(zone.isDaylightSavingTime(at), icu::TimeZone::SHORT,
                              icu::Locale(locale.icuName().constData()), name);
    return platform::fromIcu(name);
}

} // namespace

QString EventDuration::duration(platform::Date from, platform::Date to,
                                const std::optional<platform::TimeZone>& timeZone,
                                DateIntervalFormatter& formatter) {
    if (!timeZone || *timeZone == formatter.timeZone())
        return formatter.string(from, to);
    // The name is taken at the start, so a span crossing a clock change carries the start's name.
    // Without a name the times stay in the formatter's zone.
    const QString name = abbreviation(*timeZone, from, formatter.calendar().locale());
    if (name.isEmpty())
        return formatter.string(from, to);

    const platform::TimeZone ownZone = formatter.timeZone();
    formatter.setTimeZone(*timeZone);
    const QString text =
        formatter.string(from, to) + QStringLiteral(" (") + zoneSuffix(name) + u')';
    formatter.setTimeZone(ownZone);
    return text;
}

QString EventDuration::zoneSuffix(const QString& abbreviation) {
    // "GMT+0" becomes "GMT", while "GMT+1" stays as it is.
    return QString(abbreviation).remove(QStringLiteral("+0"));
}

} // namespace orvo::app
