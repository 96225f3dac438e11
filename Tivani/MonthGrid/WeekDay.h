#pragma once

#include <QString>

namespace orvo::app {

// One weekday: a column header of the month grid, and a chip of the highlighted days in the
// settings.
struct WeekDay {
    QString title; // the calendar's very short weekday symbol
    bool isHighlighted = false;
    int index = 0; // 0 = Sunday … 6 = Saturday

    friend bool operator==(const WeekDay&, const WeekDay&) = default;
};

} // namespace orvo::app
