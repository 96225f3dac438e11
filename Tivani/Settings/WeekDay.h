#pragma once

#include <QString>

namespace orvo::app {

// One weekday as the settings list it for the highlighted-days chips.
struct WeekDay {
    QString title;
    bool isHighlighted = false;
    // 0 = Sunday … 6 = Saturday.
    int index = 0;

    friend bool operator==(const WeekDay&, const WeekDay&) = default;
};

} // namespace orvo::app
