#pragma once

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/Dates/ObservableDateProviding.h"
#include "Tivani/EventDetails/ContextMenuViewModel.h"
#include "Tivani/EventDetails/EventAction.h"
#include "Tivani/EventDetails/EventDetailsViewModel.h"
#include "Tivani/EventList/EventBarStyle.h"
#include "Tivani/NextEvent/EventFullScreenViewModel.h"
#include "Tivani/NextEvent/NextEvent.h"
#include "Tivani/NextEvent/NextEventChoice.h"
#include "Tivani/Services/ScreenProviding.h"
#include "Tivani/Settings/NextEventSettings.h"

#include "RoridoDizi/Calendars/CalendarColor.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Scheduler.h"
#include "platform/sounds/SoundProviding.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::app {

class EventListViewModel;
class LocalStorageProvider;
class WorkspaceServiceProviding;

// One countdown item, the next event or the next reminder: fetches the coming items when the
// data or the settings change, chooses the next one every second, and says what the item shows
// (title, countdown, colours, pending mark), when it chimes and when the full-screen alert
// opens. Keeps the item's tray position while it is moved. Main thread only; everything given
// must outlive the model.
class NextEventViewModel {
public:
    struct Services {
        LocalStorageProvider& localStorage;
        platform::SoundProviding& soundPlayer;
        const NextEventSettings& settings;
        // The enabled calendars also chosen for the next-event item; both models share it.
        platform::rx::Observable<QStringList> nextEventCalendars;
        std::shared_ptr<const ObservableDateProviding> dateProvider;
        CalendarServiceProviding& calendarService;
        WorkspaceServiceProviding& workspace;
        const ScreenProviding& screenProvider;
        // True while an event's details popover is open; both models share it.
        platform::rx::BehaviorSubject<bool> isShowingDetailsModal;
        platform::rx::SchedulerPtr scheduler;
        // What the details, the menu and the group list act through.
        EventDetailsServices details = {};
    };

    NextEventViewModel(NextEventType type, Services services);
    NextEventViewModel(const NextEventViewModel&) = delete;
    NextEventViewModel& operator=(const NextEventViewModel&) = delete;

    NextEventType type() const { return type_; }

    // What the item shows. Every output but textScaling and fullScreenViewModel drops repeats.
    platform::rx::Observable<QString> title() const { return title_; }
    platform::rx::Observable<bool> isTitleVisible() const { return isTitleVisible_; }
    platform::rx::Observable<QString> time() const { return time_; }
    // Outlined for a maybe, filled otherwise.
    platform::rx::Observable<EventBarStyle> barStyle() const { return barStyle_; }
    platform::rx::Observable<core::CalendarColor> barColor() const { return barColor_; }
    platform::rx::Observable<core::CalendarColor> backgroundColor() const {
        return backgroundColor_;
    }
    platform::rx::Observable<bool> hasEvent() const { return hasEvent_; }
    platform::rx::Observable<bool> isPending() const { return isPending_; }
    platform::rx::Observable<double> textScaling() const { return textScaling_; }
    // An alert to show (null: none); not shared, subscribe once.
    platform::rx::Observable<std::shared_ptr<EventFullScreenViewModel>>
    fullScreenViewModel() const {
        return fullScreenViewModel_;
    }

    // The next event, changing only when it does; none at first.
    platform::rx::Observable<std::optional<NextEvent>> nextEvent() const {
        return nextEvent_.asObservable();
    }
    std::optional<NextEvent> currentNextEvent() const { return nextEvent_.value(); }

    // What a left click opens: the list of a group, else the details of the one event; what a
    // right click opens: the event's menu. Each reads the next event at the moment of the call
    // and gives none for no event (and the menu and details none for a group).
    std::shared_ptr<EventListViewModel> makeEventListViewModel();
    std::shared_ptr<EventDetailsViewModel> makeDetailsViewModel();
    std::shared_ptr<ContextMenuViewModel> makeContextMenuViewModel();
    // Where the menus, the details, the list and the alert report their actions; a Skip hides
    // the occurrence.
    platform::rx::Observer<ContextCallbackAction> actionCallback() const {
        return actionCallback_.asObserver();
    }

    // The parts of the above, read at the moment of the call:
    // the one event whose details or menu a click shows (none for a group);
    std::optional<core::EventModel> eventForDetails() const;
    // the events of a group, listed when the item stands for several (empty otherwise).
    std::vector<core::EventModel> groupedEvents() const;
    // Opens the link of the next event, if it has one (the join-next-meeting shortcut).
    void openNextEventLink();
    // Hides this occurrence from the item (a menu's, the details', the list's or the alert's
    // Skip). The last ten skips are kept for the run.
    void skip(const core::EventModel& event);

    static constexpr std::size_t skippedLimit = 10;
    static QString itemName(NextEventType type);

private:
    using Events = std::vector<core::EventModel>;

    platform::rx::Observable<int> checkRange() const;
    platform::rx::Observable<Events>
    fetchedEvents(const platform::rx::Observable<int>& range) const;
    platform::rx::Observable<std::optional<NextEvent>>
    ticks(const platform::rx::Observable<Events>& fetched,
          const platform::rx::Observable<int>& range) const;
    void buildOutputs();
    void buildChime(platform::SoundProviding& soundPlayer);
    void buildFullScreenTrigger();
    core::EventModel group(const Events& events) const;

    NextEventType type_;
    LocalStorageProvider& localStorage_;
    const NextEventSettings& settings_;
    std::shared_ptr<const ObservableDateProviding> dateProvider_;
    CalendarServiceProviding& calendarService_;
    WorkspaceServiceProviding& workspace_;
    const ScreenProviding& screenProvider_;
    platform::rx::BehaviorSubject<bool> isShowingDetailsModal_;
    platform::rx::SchedulerPtr scheduler_;
    platform::rx::Observable<QStringList> nextEventCalendars_;

    platform::rx::BehaviorSubject<std::optional<NextEvent>> nextEvent_{std::nullopt};
    platform::rx::BehaviorSubject<std::vector<SkippedOccurrence>> skippedEvents_{{}};
    platform::rx::PublishSubject<core::EventModel> skipRequests_;
    platform::rx::PublishSubject<ContextCallbackAction> actionCallback_;
    EventDetailsServices details_;
    platform::rx::Observable<std::optional<NextEvent>> tick_;

    platform::rx::Observable<QString> title_;
    platform::rx::Observable<bool> isTitleVisible_;
    platform::rx::Observable<QString> time_;
    platform::rx::Observable<EventBarStyle> barStyle_;
    platform::rx::Observable<core::CalendarColor> barColor_;
    platform::rx::Observable<core::CalendarColor> backgroundColor_;
    platform::rx::Observable<bool> hasEvent_;
    platform::rx::Observable<bool> isPending_;
    platform::rx::Observable<double> textScaling_;
    platform::rx::Observable<std::shared_ptr<EventFullScreenViewModel>> fullScreenViewModel_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
