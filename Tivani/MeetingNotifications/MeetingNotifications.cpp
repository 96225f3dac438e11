/*
 * Builds the chain from calendar changes to notifications and owns it. The coordinator reads
 * meetings and feeds the scheduler, which works through the centre adapter; the delegate, already
 * in its slot by then, handles display and clicks through the opener. Later members refer to
 * earlier ones and are destroyed in reverse order of declaration, so the coordinator and its
 * triggers end first.
 */
#include "Tivani/MeetingNotifications/MeetingNotifications.h"

#include "Tivani/MeetingNotifications/MeetingNotificationCoordinator.h"
#include "Tivani/MeetingNotifications/MeetingNotificationDelegate.h"
#include "Tivani/MeetingNotifications/MeetingNotificationPreference.h"
#include "Tivani/MeetingNotifications/MeetingNotificationScheduler.h"
#include "Tivani/MeetingNotifications/SystemMeetingNotificationCenter.h"
#include "Tivani/MeetingNotifications/WorkspaceMeetingLinkOpener.h"
#include "platform/foundation/Calendar.h"
#include "platform/notifications/FreedesktopNotifications.h"
#include "platform/notifications/NotificationsLog.h"
#include "platform/rx/MainThreadScheduler.h"

namespace orvo::app {

// The notification server, asked only whether it answers.
class FreedesktopNotificationsProbe {
public:
    explicit FreedesktopNotificationsProbe(QDBusConnection bus) : server_(std::move(bus)) {}
    QCoro::Task<QStringList> capabilities() { return server_.capabilities(); }

private:
    platform::FreedesktopNotifications server_;
};

MeetingNotifications::MeetingNotifications(MeetingNotificationServices services)
    : opener_(std::make_unique<WorkspaceMeetingLinkOpener>(services.workspace)),
      delegate_(std::make_unique<MeetingNotificationDelegate>(services.notificationCenter, *opener_,
                                                              services.clock)),
      probe_(std::make_unique<FreedesktopNotificationsProbe>(services.bus)) {
    // The raw pointer is good for as long as the centre can call it, because `probe_` is declared
    // before `center_` and so destroyed after it.
    FreedesktopNotificationsProbe* probe = probe_.get();
    center_ = std::make_unique<SystemMeetingNotificationCenter>(
        services.notificationCenter, [probe] { return probe->capabilities(); });
    // `services` ends with the constructor, but its `defaults` is a reference, so this is the
    // address of the application's own object.
    platform::UserDefaults* defaults = &services.defaults;
    // Both lambdas read afresh, so a pass sees the current zone and switch.
    scheduler_ = std::make_unique<MeetingNotificationScheduler>(
        *center_, services.clock, [] { return platform::Calendar::current(); },
        [defaults] { return MeetingNotificationPreference::isEnabled(*defaults); });
    platform::rx::SchedulerPtr streamScheduler =
        services.streamScheduler ? services.streamScheduler
                                 : platform::rx::MainThreadScheduler::instance();
    coordinator_ = std::make_unique<MeetingNotificationCoordinator>(
        services.calendarService, *scheduler_, services.clock,
        MeetingNotificationCoordinator::defaultInterval, std::move(streamScheduler),
        services.systemChanges.systemTimeZoneDidChange(),
        MeetingNotificationPreference::didChange().asObservable());
}

// Defined here, where the types only declared in the header are complete, as `unique_ptr` needs
// for deletion.
MeetingNotifications::~MeetingNotifications() = default;

std::unique_ptr<MeetingNotifications>
MeetingNotifications::start(MeetingNotificationServices services) {
    std::unique_ptr<MeetingNotifications> running(new MeetingNotifications(std::move(services)));
    running->coordinator_->start();
    qCInfo(platform::notificationsLog) << "meeting notifications started";
    return running;
}

} // namespace orvo::app
