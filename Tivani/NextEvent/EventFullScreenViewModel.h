#pragma once

#include "Tivani/EventDetails/EventLink.h"

#include "RoridoDizi/Calendars/CalendarColor.h"
#include "RoridoDizi/Events/DateProviding.h"
#include "RoridoDizi/Events/EventModel.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvo::app {

class LocalStorageProvider;
class WorkspaceServiceProviding;

// The full-screen alert at the start of an event: its texts, the join or OK and skip actions,
// the backdrop's transparency, and a lock that ignores every dismissal during the first 1.5
// seconds after it is shown, so a click or key meant for something else does not close it.
class EventFullScreenViewModel : public std::enable_shared_from_this<EventFullScreenViewModel> {
public:
    static std::shared_ptr<EventFullScreenViewModel>
    make(const core::EventModel& event, std::shared_ptr<const core::DateProviding> dateProvider,
         bool forceLocalTimeZone, LocalStorageProvider& localStorage,
         WorkspaceServiceProviding& workspace, platform::rx::SchedulerPtr scheduler,
         std::function<void()> onSkip);

    const QString& title() const { return title_; }
    const QString& duration() const { return duration_; }
    const core::CalendarColor& barColor() const { return barColor_; }
    const std::optional<EventLink>& link() const { return link_; }
    bool showSkip() const { return showSkip_; }

    bool isDismissLocked() const { return isDismissLocked_.value(); }
    platform::rx::Observable<bool> isDismissLockedObservable() const {
        return isDismissLocked_.asObservable();
    }

    // 0 (the thickest backdrop) to 4 (the thinnest); every write is stored.
    int transparencyLevel() const { return transparencyLevel_.value(); }
    void setTransparencyLevel(int level);
    platform::rx::Observable<int> transparencyLevelObservable() const {
        return transparencyLevel_.asObservable();
    }
    // The backdrop's opacity for a level: 0.92 at 0 to 0.45 at 4, the nearest end outside.
    static double backdropAlpha(int level);

    // Emits, synchronously, when the alert is to close.
    platform::rx::Observable<platform::rx::Unit> onDismiss() const {
        return onDismiss_.asObservable();
    }

    void onAppear();
    void performClose();
    void join();
    void skip();

    static constexpr auto dismissLockDuration = std::chrono::milliseconds(1500);

private:
    EventFullScreenViewModel(const core::EventModel& event, const core::DateProviding& dateProvider,
                             bool forceLocalTimeZone, LocalStorageProvider& localStorage,
                             WorkspaceServiceProviding& workspace,
                             platform::rx::SchedulerPtr scheduler, std::function<void()> onSkip);
    void armLock();

    QString title_;
    QString duration_;
    core::CalendarColor barColor_;
    std::optional<EventLink> link_;
    bool showSkip_ = true;
    platform::rx::BehaviorSubject<bool> isDismissLocked_{true};
    platform::rx::BehaviorSubject<int> transparencyLevel_{2};
    platform::rx::DisposeBag disposeBag_;
    platform::rx::PublishSubject<platform::rx::Unit> onAppearSubject_;
    platform::rx::PublishSubject<platform::rx::Unit> onDismiss_;
    LocalStorageProvider& localStorage_;
    WorkspaceServiceProviding& workspace_;
    platform::rx::SchedulerPtr scheduler_;
    std::function<void()> onSkip_;
};

// The time range an alert shows: the dates in the long style for an all-day event; the times
// otherwise, with medium dates when it spans days; a reminder's range ends at its start.
QString fullScreenDuration(const core::EventModel& event, const core::DateProviding& dateProvider,
                           bool forceLocalTimeZone);

} // namespace orvo::app
