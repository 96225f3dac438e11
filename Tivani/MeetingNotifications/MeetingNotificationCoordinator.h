#pragma once

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/MeetingNotifications/MeetingNotification.h"
#include "Tivani/MeetingNotifications/MeetingNotificationScheduler.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Single.h"
#include "platform/rx/Unit.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvo::app {

// Decides when the meeting notifications are planned again: shortly after start, then every
// `interval`, and two seconds after the last of a burst of calendar-data, time-zone and
// switch changes. Each time it reads the coming day of the Microsoft calendars and hands it
// to the scheduler. Main thread only.
class MeetingNotificationCoordinator {
public:
    using Clock = std::function<platform::Date()>;

    static constexpr std::chrono::seconds firstPassDelay{3};
    static constexpr std::chrono::seconds changeDebounce{2};
    static constexpr std::chrono::seconds defaultInterval{300};
    static constexpr double windowSeconds = 86'400;

    MeetingNotificationCoordinator(CalendarServiceProviding& calendarService,
                                   MeetingNotificationScheduler& scheduler, Clock clock,
                                   platform::rx::Duration interval,
                                   platform::rx::SchedulerPtr streamScheduler,
                                   platform::rx::Observable<platform::rx::Unit> timeZoneChanges,
                                   platform::rx::Observable<platform::rx::Unit> preferenceChanges);
    ~MeetingNotificationCoordinator();
    MeetingNotificationCoordinator(const MeetingNotificationCoordinator&) = delete;
    MeetingNotificationCoordinator& operator=(const MeetingNotificationCoordinator&) = delete;

    // A second call drops the first call's triggers.
    void start();
    // The coming day of the Microsoft calendars; none when the read failed or the calendar
    // list is unavailable, so that pending notifications stay as they are.
    platform::rx::Single<std::optional<UpcomingMeetings>> upcomingMeetingsReportingGaps();

private:
    void hand(UpcomingMeetings meetings);

    CalendarServiceProviding& calendarService_;
    MeetingNotificationScheduler& scheduler_;
    Clock clock_;
    platform::rx::Duration interval_;
    platform::rx::SchedulerPtr streamScheduler_;
    platform::rx::Observable<platform::rx::Unit> timeZoneChanges_;
    platform::rx::Observable<platform::rx::Unit> preferenceChanges_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<platform::rx::DisposeBag> disposeBag_;
};

} // namespace orvo::app
