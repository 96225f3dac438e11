#pragma once

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/Dates/SystemChangeNotifying.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/rx/Scheduler.h"
#include "platform/userdefaults/UserDefaults.h"

#include <QDBusConnection>

#include <functional>
#include <memory>

namespace orvo::app {

class FreedesktopNotificationsProbe;
class MeetingNotificationCoordinator;
class MeetingNotificationDelegate;
class MeetingNotificationScheduler;
class SystemMeetingNotificationCenter;
class WorkspaceMeetingLinkOpener;

// What the meeting notifications take from the application. Each must outlive the running
// feature.
struct MeetingNotificationServices {
    CalendarServiceProviding& calendarService;
    // Its delegate (the local-notification service) keeps every other notification.
    platform::UserNotificationCenter& notificationCenter;
    WorkspaceServiceProviding& workspace;
    platform::UserDefaults& defaults;
    const SystemChangeNotifying& systemChanges;
    // Where the desktop's notification server is asked whether it runs.
    QDBusConnection bus;
    std::function<platform::Date()> clock = [] { return platform::Date::now(); };
    // Where the timers and the debounce run; the main thread unless a test says otherwise.
    platform::rx::SchedulerPtr streamScheduler;
};

// The running meeting notifications: a notification one minute before each coming Teams
// meeting of the Microsoft 365 calendars, with a Join button. Keeps its parts for as long as
// it lives and hands the notification centre's delegate slot back when destroyed.
class MeetingNotifications {
public:
    // Makes the parts, installs the delegate and starts looking at the calendars.
    static std::unique_ptr<MeetingNotifications> start(MeetingNotificationServices services);
    ~MeetingNotifications();
    MeetingNotifications(const MeetingNotifications&) = delete;
    MeetingNotifications& operator=(const MeetingNotifications&) = delete;

private:
    explicit MeetingNotifications(MeetingNotificationServices services);

    std::unique_ptr<WorkspaceMeetingLinkOpener> opener_;
    std::unique_ptr<MeetingNotificationDelegate> delegate_;
    std::unique_ptr<FreedesktopNotificationsProbe> probe_;
    std::unique_ptr<SystemMeetingNotificationCenter> center_;
    std::unique_ptr<MeetingNotificationScheduler> scheduler_;
    std::unique_ptr<MeetingNotificationCoordinator> coordinator_;
};

} // namespace orvo::app
