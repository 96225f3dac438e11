#pragma once

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

namespace orvo::widget {

// The made-up agendas the gallery and the placeholders show, in the widget's language.
class WidgetSamples {
public:
    WidgetSamples() = delete;

    static core::AgendaSnapshot agenda(platform::Date now, const platform::Calendar& calendar);
    static core::AgendaSnapshot reminders(platform::Date now, const platform::Calendar& calendar);

    // The first full hour at or after `date`: the date itself when it is on the hour.
    static platform::Date fullHourFrom(platform::Date date, const platform::Calendar& calendar);
};

} // namespace orvo::widget
