#pragma once

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QString>

#include <vector>

namespace orvo::app::demo {

// The demo's sample week: every event of every day from the day that contains `from` up to
// `to`, in the calendar's days and zone, day by day in a fixed order. Not filtered by range
// or calendar.
std::vector<core::EventModel> agenda(const platform::Calendar& calendar, platform::Date from,
                                     platform::Date to);

// "daily-1718582400.0": the key and the day's start in seconds since 1970, written as the
// shortest decimal that reads back the same, with at least one fractional digit.
QString eventId(const QString& key, platform::Date dayStart);

} // namespace orvo::app::demo
