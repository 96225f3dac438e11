#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/CivilDays.h"

#include <QString>

#include <array>
#include <optional>

namespace orvo::app {

// One of the 24 solar terms: the moments the sun's apparent ecliptic longitude reaches a
// multiple of 15 degrees, each named after the day in China on which it falls.
struct ChineseSolarTerm {
    QString name;

    // The term whose day in China is the civil day of `date` in `calendar`: the day a cell
    // shows, whatever the device's zone, is compared with the term's date in Shanghai.
    static std::optional<ChineseSolarTerm> from(platform::Date date,
                                                const platform::Calendar& calendar);
    // The term that falls on the civil date in China.
    static std::optional<ChineseSolarTerm> on(const platform::CivilDate& day);

    // The dates in China of the 24 terms computed from `year` (term 0, 小寒, in early January,
    // to term 23, 冬至, in late December). Each year is computed once.
    static std::array<platform::CivilDate, 24> termDays(int year);
    // The moment of term `index` of `year`, by iterating the sun's apparent longitude.
    static std::optional<platform::Date> moment(int year, int index);

    friend bool operator==(const ChineseSolarTerm&, const ChineseSolarTerm&) = default;
};

} // namespace orvo::app
