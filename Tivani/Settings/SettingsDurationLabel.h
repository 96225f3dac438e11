#pragma once

#include "Tivani/MonthGrid/CalendarViewMode.h"

#include "platform/foundation/Calendar.h"

#include <QString>

namespace orvo::app {

// The stepper labels of the settings: "in 6 hours", "in 30 minutes", "in 0 days", the
// duration written out in full in the calendar's language.
class SettingsDurationLabel {
public:
    SettingsDurationLabel() = delete;

    // Hours ahead to look for the next event; 0 or less means half an hour.
    static QString checkRange(int hours, const platform::Calendar& calendar);
    static QString futureDays(int days, const platform::Calendar& calendar);
    // The name of the mode's unit in the calendar's language ("week", "semana"); empty when
    // ICU has none.
    static QString unitName(CalendarViewMode mode, const platform::Calendar& calendar);
};

} // namespace orvo::app
