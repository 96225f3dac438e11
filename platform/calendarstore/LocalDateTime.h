#pragma once

#include <compare>
#include <cstdint>

namespace orvo::platform::calendarstore {

// A wall-clock date and time without a zone, as iCalendar writes it: the value of DTSTART,
// RECURRENCE-ID, EXDATE… before its TZID is applied. Recurrences are computed on these, so
// that 09:00 stays 09:00 across a change of daylight-saving time.
struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool isDate = false;

    static LocalDateTime date(int y, int m, int d) { return LocalDateTime{y, m, d, 0, 0, 0, true}; }

    // Seconds since 1970-01-01 00:00 as if the wall time were UTC; for ordering and for
    // moving by whole days and seconds without any zone.
    std::int64_t wallSeconds() const;
    static LocalDateTime fromWallSeconds(std::int64_t seconds, bool isDate = false);

    LocalDateTime addingDays(std::int64_t days) const;
    LocalDateTime addingSeconds(std::int64_t seconds) const;
    LocalDateTime dateOnly() const { return date(year, month, day); }
    LocalDateTime atTime(int h, int m, int s) const { return LocalDateTime{year, month, day, h, m, s, false}; }
    bool isValid() const;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

} // namespace orvo::platform::calendarstore
