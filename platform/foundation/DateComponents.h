#pragma once

#include "platform/foundation/TimeZone.h"

#include <initializer_list>
#include <optional>

namespace orvo::platform {

enum class CalendarComponent {
    era,
    year,
    month,
    day,
    hour,
    minute,
    second,
    nanosecond,
    weekday,         // 1 = Sunday … 7 = Saturday, whatever the first weekday
    weekdayOrdinal,  // the n-th such weekday of the month
    weekOfMonth,
    weekOfYear,
    yearForWeekOfYear,
    dayOfYear,
    isLeapMonth,
    timeZone,
};

// A set of components, as asked of a calendar.
class CalendarComponents {
public:
    constexpr CalendarComponents() = default;
    constexpr CalendarComponents(std::initializer_list<CalendarComponent> components) {
        for (auto component : components)
            bits_ |= bit(component);
    }
    constexpr bool contains(CalendarComponent component) const { return bits_ & bit(component); }
    constexpr CalendarComponents& insert(CalendarComponent component) {
        bits_ |= bit(component);
        return *this;
    }

private:
    static constexpr unsigned bit(CalendarComponent c) { return 1u << static_cast<unsigned>(c); }
    unsigned bits_ = 0;
};

// Calendar fields, each present or absent. Used both as a date's fields and as an amount
// to add or a difference between dates.
struct DateComponents {
    std::optional<int> era;
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
    std::optional<int> nanosecond;
    std::optional<int> weekday;
    std::optional<int> weekdayOrdinal;
    std::optional<int> weekOfMonth;
    std::optional<int> weekOfYear;
    std::optional<int> yearForWeekOfYear;
    std::optional<int> dayOfYear;
    std::optional<bool> isLeapMonth;
    std::optional<TimeZone> timeZone;

    std::optional<int> value(CalendarComponent component) const;
    void setValue(CalendarComponent component, std::optional<int> value);

    friend bool operator==(const DateComponents&, const DateComponents&) = default;
};

} // namespace orvo::platform
