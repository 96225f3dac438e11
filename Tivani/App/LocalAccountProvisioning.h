#pragma once

namespace orvo::platform::calendarstore {
class CalendarStore;
}

namespace orvo::app {

// A store where no calendar takes events leaves the user nowhere to put one: such a store
// gets a local account with a calendar and a list of reminders.
class LocalAccountProvisioning {
public:
    LocalAccountProvisioning() = delete;

    // True when an account was added. Failures are logged, never thrown.
    static bool ensureEventCalendar(platform::calendarstore::CalendarStore& store, bool portuguese);
};

} // namespace orvo::app
