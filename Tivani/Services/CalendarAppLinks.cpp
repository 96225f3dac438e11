/*
 * Builds the day link and the event link as plain text. Both write their dates through one helper
 * that fixes the calendar and the locale, so only the pattern and the zone vary. The values of an
 * event link are encoded one by one before they are joined.
 */
#include "Tivani/Services/CalendarAppLinks.h"

#include "RoridoDizi/TextHelpers.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"

#include <QRegularExpression>

namespace orvo::app {
namespace {

platform::Calendar linkCalendar(const platform::TimeZone& zone) {
    return platform::Calendar(platform::Calendar::Identifier::gregorian, platform::Locale::posix(),
                              zone);
}

QString formatted(platform::Date date, const char* pattern, const platform::TimeZone& zone) {
    return platform::DateFormatter(QLatin1String(pattern), linkCalendar(zone)).string(date);
}

} // namespace

QString CalendarAppLinks::dayPath(platform::Date date, const platform::TimeZone& zone) {
    return QStringLiteral("./") + formatted(date, "yyyy/M/d", zone);
}

QString CalendarAppLinks::dayURL(platform::Date date, const platform::TimeZone& zone,
                                 platform::Date now) {
    // Fixed notation with six decimals: 1736112345.123 becomes "1736112345.123000". The default
    // format keeps six significant digits, so attempts close together would give the same link.
    return QStringLiteral("cron://") + dayPath(date, zone) + QStringLiteral("?t=") +
           QString::number(now.secondsSince1970(), 'f', 6);
}

std::optional<QString> CalendarAppLinks::eventURL(const core::EventModel& event,
                                                  const platform::TimeZone& zone,
                                                  const QString& reference) {
    const auto& email = event.calendar.account.email;
    if (!email || email->isEmpty())
        return std::nullopt;
    const bool allDay = event.isAllDay;
    // An all-day event is a date as the user's zone sees it. A timed event is an instant, written
    // in UTC to match the literal 'Z': 10:00 at UTC+2 becomes 08:00:00.000Z.
    const platform::TimeZone dateZone = allDay ? zone : platform::TimeZone::utc();
    const char* pattern = allDay ? "yyyy-MM-dd" : "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'";
    // Cuts from "/RID" to the end, so "abc/RID=20250105" is sent as "abc".
    static const QRegularExpression recurrenceSuffix(QStringLiteral("/RID.+$"));
    QString uid = event.externalId;
    uid.remove(recurrenceSuffix);
    const std::pair<const char*, QString> items[] = {
        {"accountEmail", *email},
        {"iCalUID", uid},
        {"startDate", formatted(event.start, pattern, dateZone)},
        {"endDate", formatted(event.end, pattern, dateZone)},
        {"title", event.title},
        {"ref", reference},
    };
    QStringList query;
    // An item whose value cannot be encoded is left out, key included.
    for (const auto& [key, value] : items)
        if (const auto encoded = core::urlEncodedQueryItem(value))
            query << QLatin1String(key) + u'=' + *encoded;
    return QStringLiteral("cron://showEvent?") + query.join(u'&');
}

} // namespace orvo::app
