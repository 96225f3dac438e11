#include "platform/calendarstore/LocalDateTime.h"

namespace orvo::platform::calendarstore {
namespace {

constexpr std::int64_t secondsPerDay = 86'400;

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// The inverse of daysFromCivil (the well-known era arithmetic over 400-year cycles).
CivilDate civilFromDays(std::int64_t days) {
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146'097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    return {month <= 2 ? year + 1 : year, month, day};
}

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

} // namespace

std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + static_cast<std::int64_t>(dayOfEra) - 719'468;
}

std::int64_t LocalDateTime::wallSeconds() const {
    const std::int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * secondsPerDay + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::fromWallSeconds(std::int64_t seconds, bool isDate) {
    const std::int64_t days = floorDivide(seconds, secondsPerDay);
    const std::int64_t secondOfDay = seconds - days * secondsPerDay;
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
    LocalDateTime moved = fromWallSeconds(wallSeconds() + days * secondsPerDay, isDate);
    return moved;
}

LocalDateTime LocalDateTime::addingSeconds(std::int64_t seconds) const {
    return fromWallSeconds(wallSeconds() + seconds, isDate);
}

bool LocalDateTime::isValid() const {
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60)
        return false;
    const LocalDateTime normalised = fromWallSeconds(dateOnly().wallSeconds(), true);
    return normalised.day == day && normalised.month == month;
}

} // namespace orvo::platform::calendarstore
