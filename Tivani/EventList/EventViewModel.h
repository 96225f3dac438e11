#pragma once

#include "Tivani/EventDetails/EventAction.h"
#include "Tivani/EventDetails/EventDetailsViewModel.h"
#include "Tivani/EventDetails/EventLink.h"
#include "Tivani/EventList/EventBackground.h"
#include "Tivani/EventList/EventBarStyle.h"
#include "Tivani/MonthGrid/GridColor.h"
#include "RoridoDizi/Events/EventModel.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/SerialDisposable.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvo::app {

class ContextMenuViewModel;
class EventSettings;

// One row of the event list: an event, reminder or birthday. What does not change while the
// row lives is fixed at creation; the time text, the overdue text, the progress of a running
// event and the states that follow from it are streams on the row's clock. Rows are rebuilt,
// never updated: the list makes new row models whenever its input changes.
class EventViewModel : public std::enable_shared_from_this<EventViewModel> {
public:
    // `settings` outlives the row. `isTodaySelected` decides whether the row runs a clock and
    // whether a completed reminder is faded. Timers and the completion wait run on `scheduler`.
    // `isShown` says whether the row's list is on screen: the clock ticks every second only
    // then; meanwhile the row reads the time once and wakes only at its event's start and end.
    static std::shared_ptr<EventViewModel>
    make(EventDetailsSource source, const core::EventModel& event, EventDetailsServices services,
         const EventSettings& settings, platform::rx::Observer<bool> isShowingDetailsModal,
         platform::rx::Observer<ContextCallbackAction> callback, bool isTodaySelected,
         platform::rx::SchedulerPtr scheduler, platform::rx::Observable<bool> isShown);

    const QString& title() const { return title_; }
    // The place on one line, else the notes, else nothing.
    const QString& subtitle() const { return subtitle_; }
    // The host of the event's link, shown beside the link button.
    const std::optional<QString>& subtitleLink() const { return subtitleLink_; }
    const core::CalendarColor& color() const { return event_.calendar.colorValue; }
    EventBarStyle barStyle() const { return barStyle_; }
    const core::EventType& type() const { return event_.type; }
    bool isDeclined() const { return isDeclined_; }
    bool isAllDay() const { return event_.isAllDay; }
    platform::Date start() const { return event_.start; }
    platform::Date end() const { return event_.end; }
    const std::optional<EventLink>& link() const { return link_; }
    // "!!!", "!!", "!"; none without a priority.
    const std::optional<QString>& priority() const { return priority_; }
    bool flagged() const { return event_.flagged; }
    const QStringList& tags() const { return event_.tags; }
    const core::EventModel& event() const { return event_; }
    EventDetailsSource source() const { return source_; }

    platform::rx::Observable<QString> duration() const { return duration_; }
    platform::rx::Observable<bool> isInProgress() const { return isInProgress_; }
    platform::rx::Observable<EventBackground> backgroundColor() const { return backgroundColor_; }
    // The background while the row runs or not: what backgroundColor() gives for each value of
    // isInProgress(), for a view that follows progress() alone.
    EventBackground background(bool inProgress) const;
    platform::rx::Observable<bool> isFaded() const { return isFaded_; }
    // The share of the event's time that has passed, while it runs.
    platform::rx::Observable<std::optional<double>> progress() const { return progress_; }
    platform::rx::Observable<bool> isCompleted() const { return isCompleted_; }
    // "5m ago" for an overdue reminder; never emits for other rows.
    platform::rx::Observable<QString> relativeDuration() const { return relativeDuration_; }
    platform::rx::Observable<bool> showRecurrenceIndicator() const;
    platform::rx::Observable<bool> showDetails() const;

    // Opens the link; nothing without one.
    void tapLink();
    // One tap on a reminder's completion button.
    void tapComplete();

    std::shared_ptr<EventDetailsViewModel> makeDetailsViewModel() const;
    std::shared_ptr<ContextMenuViewModel> makeContextMenuViewModel() const;

    // How long taps on the completion button are gathered before the last state is written.
    static constexpr platform::rx::Duration completionWait = std::chrono::milliseconds(600);

private:
    EventViewModel(EventDetailsSource source, const core::EventModel& event,
                   EventDetailsServices services, const EventSettings& settings,
                   platform::rx::Observer<bool> isShowingDetailsModal,
                   platform::rx::Observer<ContextCallbackAction> callback,
                   platform::rx::SchedulerPtr scheduler);
    void setUpStreams(bool isTodaySelected, const platform::rx::Observable<bool>& isShown);
    void setUpCompletion();
    void writeCompletion(bool completed);

    EventDetailsSource source_;
    core::EventModel event_;
    EventDetailsServices services_;
    const EventSettings& settings_;
    platform::rx::Observer<bool> isShowingDetailsModal_;
    platform::rx::Observer<ContextCallbackAction> callback_;
    platform::rx::SchedulerPtr scheduler_;

    QString title_;
    bool isPending_ = false;
    QString subtitle_;
    std::optional<QString> subtitleLink_;
    EventBarStyle barStyle_ = EventBarStyle::filled;
    bool isDeclined_ = false;
    std::optional<EventLink> link_;
    std::optional<QString> priority_;

    platform::rx::Observable<QString> duration_;
    platform::rx::Observable<bool> isInProgress_;
    platform::rx::Observable<EventBackground> backgroundColor_;
    platform::rx::Observable<bool> isFaded_;
    platform::rx::Observable<std::optional<double>> progress_;
    platform::rx::Observable<bool> isCompleted_;
    platform::rx::Observable<QString> relativeDuration_;

    // A reminder's completion as shown, and as last stored.
    platform::rx::BehaviorSubject<bool> shownCompleted_{false};
    bool storedCompleted_ = false;
    bool isWriting_ = false;
    bool wantedDuringWrite_ = false;
    platform::rx::SerialDisposable write_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
