#pragma once

#include "Tivani/EventDetails/EventAction.h"
#include "Tivani/EventDetails/EventDetailsViewModel.h"
#include "Tivani/EventList/EventListItem.h"
#include "Tivani/EventList/EventListSummary.h"
#include "Tivani/MonthGrid/DateEvents.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"

#include <memory>
#include <vector>

namespace orvo::app {

class EventListSettings;

// Turns the events of one day into the rows of the popover's list: overdue reminders, all-day
// items, the day's timeline with gap rows between events, and the coming days; or, for a
// grouped next event (source `menubar`), its events in one group. Every change of the events,
// of a list setting or (today, past events hidden) the end of an event rebuilds every row;
// nothing is rebuilt while an event's details are shown. Main thread only.
class EventListViewModel {
public:
    struct Schedulers {
        // Gap texts and the scroll index.
        platform::rx::SchedulerPtr main;
        // Removing events as they end; counts wall-clock time through sleep in the popover.
        platform::rx::SchedulerPtr refresh;
        // The rows' clocks.
        platform::rx::SchedulerPtr events;
    };

    // `settings` outlives the model. `viewDidAppear` ticks each time the list is put on screen.
    EventListViewModel(EventDetailsSource source, platform::rx::Observable<DateEvents> events,
                       platform::rx::BehaviorSubject<bool> isShowingDetailsModal,
                       platform::rx::Observer<ContextCallbackAction> callback,
                       EventDetailsServices services, const EventListSettings& settings,
                       platform::rx::Observable<platform::rx::Unit> viewDidAppear,
                       Schedulers schedulers);
    ~EventListViewModel();
    EventListViewModel(const EventListViewModel&) = delete;
    EventListViewModel& operator=(const EventListViewModel&) = delete;

    // The latest rows, replayed to each new subscriber; an empty list at first.
    platform::rx::Observable<std::vector<EventListItem>> items() const { return items_; }
    platform::rx::Observable<EventListSummary> summary() const { return summary_; }
    // The row to bring into view whenever the list changes or is shown again.
    platform::rx::Observable<int> indexToScroll() const { return indexToScroll_; }
    const Schedulers& schedulers() const { return schedulers_; }
    // Whether the list is on screen, as its view reports; shown until told otherwise. Off
    // screen, rows and gaps keep the texts they last read and run no clock; shown again, they
    // read the time at once and tick again.
    void setShown(bool shown);

    struct Groups {
        std::vector<EventListItem> overdue;
        std::vector<EventListItem> allday;
        std::vector<EventListItem> today;
        std::vector<EventListItem> future;
        // What is left out of a list that stops short.
        std::vector<EventListItem> more;
    };
    struct Props;

private:
    Groups makeGroups(const Props& props) const;
    std::shared_ptr<EventViewModel> makeEventViewModel(const core::EventModel& event,
                                                       bool isTodaySelected) const;
    std::vector<EventListItem> overdueItems(const Props& props) const;
    std::vector<EventListItem> allDayItems(const Props& props) const;
    std::vector<EventListItem> timelineItems(const Props& props, bool withFuture) const;
    std::shared_ptr<EventIntervalViewModel>
    makeGap(const core::EventModel& previous, const core::EventModel& next,
            const std::shared_ptr<EventViewModel>& row) const;

    EventDetailsSource source_;
    platform::rx::BehaviorSubject<bool> isShowingDetailsModal_;
    platform::rx::Observer<ContextCallbackAction> callback_;
    EventDetailsServices services_;
    const EventListSettings& settings_;
    Schedulers schedulers_;
    platform::rx::BehaviorSubject<bool> isShown_{true};
    platform::rx::BehaviorSubject<std::shared_ptr<const Groups>> groups_;
    platform::rx::Observable<std::vector<EventListItem>> items_;
    platform::rx::Observable<EventListSummary> summary_;
    platform::rx::Observable<int> indexToScroll_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
