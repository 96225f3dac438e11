/*
 * Turns short literals into calendars and instants for the tests: utc calls wallTime, which calls
 * Calendar::date. Lookups are dereferenced unchecked, so zone names must be known and fields must
 * yield a date.
 */
#pragma once

#include "platform/foundation/Calendar.h"

#include <QString>

namespace orvo::test {

inline platform::TimeZone zone(const char* identifier) {
    return *platform::TimeZone::fromIdentifier(QString::fromLatin1(identifier));
}

inline platform::Calendar gregorian(const char* zoneIdentifier, const char* locale = "en_US") {
    return platform::Calendar(platform::Calendar::Identifier::gregorian,
                              platform::Locale(QString::fromLatin1(locale)), zone(zoneIdentifier));
}

// The instant of a wall time in a zone, for writing expectations readably.
inline platform::Date wallTime(const platform::Calendar& calendar, int year, int month, int day,
                               int hour = 0, int minute = 0, int second = 0) {
    platform::DateComponents components;
    components.year = year;
    components.month = month;
    components.day = day;
    components.hour = hour;
    components.minute = minute;
    components.second = second;
    // A repeated wall time gives its first occurrence, date()'s default.
    return *calendar.date(components);
}

// "2026-03-29T01:00:00Z": an instant given in UTC.
inline platform::Date utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    // UTC has no clock changes, so each wall time names one instant.
    return wallTime(gregorian("UTC"), year, month, day, hour, minute, second);
}

} // namespace orvo::test
