#pragma once

#include "Tivani/EventDetails/EventDetailsViewModel.h"
#include "Tivani/NextEvent/NextEvent.h"
#include "Tivani/StatusItems/StatusItemClickHandler.h"

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"

#include <QPoint>
#include <QStringList>

#include <memory>

namespace orvo::platform {
class SoundProviding;
class StatusItem;
} // namespace orvo::platform

namespace orvo::app {

class CalendarServiceProviding;
class LocalStorageProvider;
class MapTileProviding;
class NextEventSettings;
class NextEventView;
class NextEventViewModel;
class ObservableDateProviding;
class ScreenProviding;
class WorkspaceServiceProviding;

// One countdown tray item, the next event's or the next reminder's: shown while its model has
// an event, drawn from its view at each change; a left click opens the group's list or the
// event's details, a right click the event's menu. Main thread only.
class NextEventItem {
public:
    // What the model works through; everything must outlive the item.
    struct Services {
        LocalStorageProvider* preferences = nullptr;
        platform::SoundProviding* sounds = nullptr;
        const NextEventSettings* settings = nullptr;
        platform::rx::Observable<QStringList> nextEventCalendars;
        std::shared_ptr<const ObservableDateProviding> dateProvider;
        CalendarServiceProviding* calendarService = nullptr;
        WorkspaceServiceProviding* workspace = nullptr;
        const ScreenProviding* screenProvider = nullptr;
        EventDetailsServices details;
        // The details' map; none shows no map.
        MapTileProviding* tiles = nullptr;
        platform::rx::Observable<double> textScaling;
        platform::rx::SchedulerPtr scheduler;
    };

    // `item` must outlive this; it stays hidden until the model reports an event.
    NextEventItem(NextEventType type, platform::StatusItem& item, const Services& services,
                  platform::rx::BehaviorSubject<bool> isShowingDetailsModal);
    ~NextEventItem();
    NextEventItem(const NextEventItem&) = delete;
    NextEventItem& operator=(const NextEventItem&) = delete;

    NextEventViewModel& viewModel() { return *model_; }

    // As the item's clicks at a screen point: the list or the details, and the menu.
    void openPopover(QPoint point);
    void openOptions(QPoint point);

private:
    void bindItem(LocalStorageProvider& preferences);

    NextEventType type_;
    platform::StatusItem& item_;
    MapTileProviding* tiles_;
    platform::rx::Observable<double> textScaling_;
    std::unique_ptr<NextEventViewModel> model_;
    // After the model: the view goes first.
    std::unique_ptr<NextEventView> view_;
    StatusItemClickHandler clicks_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
