#pragma once

#include "platform/foundation/TimeZone.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/notifications/UserNotificationCenterDelegate.h"
#include "platform/storealarms/DeliveredAlarms.h"
#include "platform/storealarms/StoreAlarm.h"
#include "platform/storealarms/StoreAlarmActions.h"
#include "platform/storealarms/StoreAlarmTexts.h"
#include "platform/timers/WallClockTimer.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::platform::calendarstore {
class CalendarStore;
}

namespace orvo::platform::storealarms {

// Rings the alarms of the local store's events and reminders: shows each as a desktop
// notification when it goes off, with buttons to open the item and, for a reminder, to mark
// it done or be reminded again in 15 minutes.
//
// It plans the alarms of the next `horizonSeconds` (on a worker thread, through the store's
// own reads) and keeps one wall-clock timer on the soonest, or on the next plan when none is
// due sooner. It plans again when the store changes and when told to (`replan`: the clock or
// zone changed, the computer woke, calendars were switched off or on). Every alarm shown is
// remembered, so none is shown twice; alarms whose time passed while the program was not
// running, the computer slept or the timer was late are shown at the next plan, as one
// notification when there are more than `collapseAbove`. Alarms of occurrences that ended
// more than a day ago are not shown.
//
// Also the notification centre's delegate for its own notifications; every other one goes
// to the delegate it replaced, which must outlive it. Main thread only.
class StoreAlarmService final : public QObject, public UserNotificationCenterDelegate {
    Q_OBJECT

public:
    static constexpr double horizonSeconds = 48 * 3600.0;
    static constexpr std::size_t collapseAbove = 3;
    static constexpr double remindLaterSeconds = 15 * 60.0;

    static const QString eventCategory;
    static const QString reminderCategory;
    static const QString collapsedCategory;
    static const QString openAction;
    static const QString markAsDoneAction;
    static const QString remindLaterAction;

    struct Collaborators {
        std::shared_ptr<const calendarstore::CalendarStore> store;
        UserNotificationCenter* center = nullptr;
        WallClock* clock = nullptr;
        std::unique_ptr<DeliveredAlarms> delivered;
        std::shared_ptr<const StoreAlarmTexts> texts;
        StoreAlarmActions actions;
        // The store's ids of the calendars the user switched off; none: every one is on.
        std::function<QStringList()> disabledCalendars;
        // The zone of floating and all-day due dates; none: the system's.
        std::function<TimeZone()> userZone;
    };

    // Takes the centre's delegate slot and adds its categories beside the others'. Plans at
    // once when `enabled`.
    StoreAlarmService(Collaborators collaborators, bool enabled);
    ~StoreAlarmService() override;

    // Off: nothing is planned or shown, and what goes off meanwhile is never shown later.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Plans again; a plan under way is followed by one more.
    void replan();

    // The instant the timer is set for; none while off or before the first plan.
    std::optional<Date> nextWakeUp() const { return nextWakeUp_; }
    // A plan is under way (its reads run on a worker thread).
    bool isPlanning() const { return planning_; }

    NotificationPresentation willPresent(const NotificationRequest& request) override;
    void didReceive(const UserNotificationResponse& response,
                    std::function<void()> completion) override;

private:
    static QCoro::Task<void> run(QPointer<StoreAlarmService> self);
    QCoro::Task<void> planOnce();
    void deliver(const std::vector<StoreAlarm>& due, Date now);
    void show(NotificationRequest request);
    NotificationRequest requestFor(const StoreAlarm& alarm, Date now) const;
    NotificationRequest collapsedRequest(const std::vector<StoreAlarm>& due, Date now) const;
    void registerCategories();
    void handle(const UserNotificationResponse& response);

    Collaborators c_;
    UserNotificationCenterDelegate* fallback_ = nullptr;
    std::unique_ptr<WallClockTimer> timer_;
    std::optional<Date> nextWakeUp_;
    bool enabled_ = false;
    bool planning_ = false;
    bool planAgain_ = false;
};

} // namespace orvo::platform::storealarms
