#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>

#include <cstddef>

namespace orvo::app {

// What a reader hears of a painted day: its date in words and how many events it holds.
class DayAccessibleText {
public:
    DayAccessibleText() = delete;

    // "Wednesday, March 11, 2026", in the calendar's locale, with a capital first letter.
    static QString date(platform::Date day, const platform::Calendar& calendar);
    // "No events", "1 event", "3 events".
    static QString eventCount(std::size_t count);
};

} // namespace orvo::app
