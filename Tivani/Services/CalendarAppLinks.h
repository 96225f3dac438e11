#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QUrl>

#include <optional>

namespace orvo::app {

// The links into Notion Calendar, as text: they are not addresses a URL parser keeps as
// they are (a host "." and a host in mixed case): a day, and an event by its account and iCalendar
// UID. Their dates are written in the Gregorian calendar with fixed (POSIX) digits in the user's
// time zone, whatever calendar and numbering system the user's locale has, because the
// receiving application reads only that form.
class CalendarAppLinks {
public:
    CalendarAppLinks() = delete;

    // A quarter of a year: an event further than this from now makes the receiving
    // application load another range first, so the event link waits a moment.
    static constexpr double farAwaySeconds = 7'889'400;

    // "./2025/1/5"
    static QString dayPath(platform::Date date, const platform::TimeZone& zone);
    // "cron://./2025/1/5?t=1736112345.123"; `now` makes each attempt a new link.
    static QString dayURL(platform::Date date, const platform::TimeZone& zone, platform::Date now);
    // None without the calendar account's e-mail.
    static std::optional<QString> eventURL(const core::EventModel& event,
                                           const platform::TimeZone& zone,
                                           const QString& reference);
    static bool isFarAway(platform::Date start, platform::Date now) {
        return start.secondsSince1970() - now.secondsSince1970() > farAwaySeconds ||
               now.secondsSince1970() - start.secondsSince1970() > farAwaySeconds;
    }
};

} // namespace orvo::app
