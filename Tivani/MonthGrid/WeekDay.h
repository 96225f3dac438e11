#pragma once

#include <QString>

namespace orvo::app {

// A column header of the month grid.
struct WeekDay {
    QString title; // the calendar's very short weekday symbol
    bool isHighlighted = false;
    int index = 0; // 0 = Sunday … 6 = Saturday

    friend bool operator==(const WeekDay&, const WeekDay&) = default;
};

} // namespace orvo::app
