/*
 * Looks a time up by its local minute of the day and formats it only when that slot is still
 * empty.
 */
#include "Tivani/Agenda/TimeOfDayTexts.h"

#include <cmath>

namespace orvo::app {

TimeOfDayTexts::TimeOfDayTexts(const platform::Calendar& calendar)
    : zone_(calendar.timeZone()), formatter_(calendar) {
    formatter_.setTimeStyle(platform::DateStyle::short_);
}

QString TimeOfDayTexts::text(platform::Date at) {
    const double wallSeconds = at.secondsSince1970() + zone_.secondsFromGMT(at);
    const auto minute = static_cast<long long>(std::floor(wallSeconds / 60.0));
    // Before 1970 the remainder can be negative: minute -1 becomes 1439, which is 23:59.
    const auto ofDay = static_cast<std::size_t>(((minute % 1440) + 1440) % 1440);
    QString& text = texts_[ofDay];
    if (text.isEmpty())
        text = formatter_.string(at);
    return text;
}

} // namespace orvo::app
