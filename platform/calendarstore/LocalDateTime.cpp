/*
 * Converts between calendar fields and a single count of seconds, and does all arithmetic on that
 * count. Moving a time turns the fields into seconds, adds, and splits the sum again, so carries
 * over months and years need no code of their own. No zone takes part.
 */
#include "platform/calendarstore/LocalDateTime.h"

#include "platform/foundation/CivilDays.h"

namespace orvo::platform::calendarstore {
namespace {

constexpr std::int64_t secondsPerWallDay = 86'400;

// Rounds down where C++ division rounds towards zero. For -1 second this gives day -1, leaving
// second 86399 of that day: 1969-12-31 23:59:59.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

} // namespace

std::int64_t LocalDateTime::wallSeconds() const {
    const std::int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * secondsPerWallDay + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::fromWallSeconds(std::int64_t seconds, bool isDate) {
    const std::int64_t days = floorDivide(seconds, secondsPerWallDay);
    const std::int64_t secondOfDay = seconds - days * secondsPerWallDay;
    const CivilDate civil = civilFromDays(days);
    LocalDateTime result{static_cast<int>(civil.year), static_cast<int>(civil.month),
                         static_cast<int>(civil.day), 0, 0, 0, isDate};
    if (!isDate) {
        result.hour = static_cast<int>(secondOfDay / 3600);
        result.minute = static_cast<int>(secondOfDay % 3600 / 60);
        result.second = static_cast<int>(secondOfDay % 60);
    }
    return result;
}

LocalDateTime LocalDateTime::addingDays(std::int64_t days) const {
    LocalDateTime moved = fromWallSeconds(wallSeconds() + days * secondsPerWallDay, isDate);
    return moved;
}

// For a date the time of day is dropped from the result, so adding 3600 seconds to one returns the
// same date.
LocalDateTime LocalDateTime::addingSeconds(std::int64_t seconds) const {
    return fromWallSeconds(wallSeconds() + seconds, isDate);
}

bool LocalDateTime::isValid() const {
    // Second 60 is let through for leap seconds.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60)
        return false;
    // A day the month lacks comes back changed: 31 April returns as 1 May.
    const LocalDateTime normalised = fromWallSeconds(dateOnly().wallSeconds(), true);
    return normalised.day == day && normalised.month == month;
}

} // namespace orvo::platform::calendarstore
