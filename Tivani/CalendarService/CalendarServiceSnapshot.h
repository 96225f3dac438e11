#pragma once

#include "RoridoDizi/Calendars/CalendarModel.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"
#include "RoridoDizi/Microsoft/Graph/GraphCalendar.h"

#include <optional>
#include <vector>

namespace orvo::app {

// The Microsoft account state the calendar service's synchronous answers come from, copied
// whole in and out under the service's lock. Empty: nobody signed in.
struct CalendarServiceSnapshot {
    std::optional<core::MicrosoftAccount> account;
    // The calendar list as the Microsoft source last cached it.
    std::vector<core::GraphCalendar> calendars;
    // The account's default calendar, as the application shows it.
    std::optional<core::CalendarModel> defaultCalendar;
    // The calendar list failed to load and none is cached; false without an account.
    bool listUnavailable = false;

    friend bool operator==(const CalendarServiceSnapshot&,
                           const CalendarServiceSnapshot&) = default;
};

} // namespace orvo::app
