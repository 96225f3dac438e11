#pragma once

#include "Tivani/EventDetails/EventDetailsViewModel.h"
#include "Tivani/Main/MainViewController.h"

#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"

#include <QStringList>

#include <memory>

namespace orvo::app {

class CalendarServiceProviding;
class CalendarSettings;
class EventListSettings;
class LocalStorageProvider;
class MapTileProviding;

// The month grid, the day's event list and its summary, made for the popover's content over
// the application's services. A click on a row opens its details beside it.
struct MainViewAreas {
    std::shared_ptr<CalendarServiceProviding> calendarService;
    std::shared_ptr<const ObservableDateProviding> dateProvider;
    const CalendarSettings* calendarSettings = nullptr;
    const EventListSettings* listSettings = nullptr;
    LocalStorageProvider* preferences = nullptr;
    EventDetailsServices detailsServices;
    // The map of the details a row click opens; none shows no map.
    std::shared_ptr<MapTileProviding> tiles;
    platform::rx::Observable<double> textScaling;
    // The ids of the calendars the user has not switched off, after every change.
    platform::rx::Observable<QStringList> enabledCalendars;
    platform::rx::SchedulerPtr mainScheduler;
    // Counts wall-clock time through sleep: the list's timed refreshes.
    platform::rx::SchedulerPtr wallScheduler;

    MainViewController::Areas make(const MainViewController::AreaInputs& inputs) const;
};

} // namespace orvo::app
