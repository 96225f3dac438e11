/*
 * Keeps a current calendar for readers and announces each replacement. The stored first weekday
 * and the merged system changes feed one stream, whose map step builds and stores the calendar
 * before the subscriber passes it on, so whoever hears of a change already finds it in calendar().
 */
#include "Tivani/Dates/DateProvider.h"

#include "Tivani/Preferences/LocalStorageProvider.h"

#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/Repeat.h"

namespace orvo::app {

// The first calendar is read through the member, since the parameter has been moved from by then;
// this relies on system_ being declared before calendar_.
DateProvider::DateProvider(const SystemChangeNotifying& notifications,
                           const LocalStorageProvider& localStorage,
                           std::unique_ptr<SystemTimeProviding> system)
    : system_(std::move(system)), calendar_(system_->currentCalendar()) {
    namespace rx = platform::rx;
    const auto systemChanges =
        rx::merge(notifications.currentLocaleDidChange(), notifications.systemTimeZoneDidChange(),
                  notifications.calendarDayChanged());
    const auto calendars = localStorage.firstWeekday.observable() | rx::repeat(systemChanges) |
                           rx::map([this](int firstWeekday) { return update(firstWeekday); });
    disposeBag_.insert(
        calendars.subscribe([subject = calendarUpdated_](const platform::Calendar& calendar) {
            subject.onNext(calendar);
        }));
}

platform::Calendar DateProvider::calendar() const {
    std::lock_guard lock(calendarMutex_);
    return calendar_;
}

platform::Date DateProvider::now() const {
    return system_->now();
}

platform::rx::Observable<platform::Calendar> DateProvider::calendarUpdated() const {
    return calendarUpdated_.asObservable();
}

platform::Calendar DateProvider::update(int firstWeekday) {
    // A fresh system calendar picks up a new locale or time zone.
    platform::Calendar calendar = system_->currentCalendar().withFirstWeekday(firstWeekday);
    // Only the store is locked, and the lock is released before the calendar is announced, so a
    // listener can call calendar() without deadlocking on this non-recursive mutex.
    std::lock_guard lock(calendarMutex_);
    calendar_ = calendar;
    return calendar;
}

} // namespace orvo::app
