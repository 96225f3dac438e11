#pragma once

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"

#include <QString>

#include <array>

namespace orvo::app {

// Short times of day ("9:30 AM", "09:30") in a calendar's locale and zone, each formatted once:
// the text depends only on the wall-clock minute, so a list of thousands of rows formats at
// most one text per minute of the day.
class TimeOfDayTexts {
public:
    explicit TimeOfDayTexts(const platform::Calendar& calendar);

    QString text(platform::Date at);

private:
    platform::TimeZone zone_;
    platform::DateFormatter formatter_;
    std::array<QString, 24 * 60> texts_;
};

} // namespace orvo::app
