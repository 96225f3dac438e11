#pragma once

#include <cstdint>

namespace orvo::platform {

// A proleptic Gregorian date.
struct CivilDate {
    std::int64_t year;
    unsigned month; // 1–12
    unsigned day;   // 1–31
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back: the era arithmetic over
// 400-year cycles, exact for any 64-bit day count a caller can reach.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day);
CivilDate civilFromDays(std::int64_t days);

} // namespace orvo::platform
