/*
 * Builds the grid, list and summary and connects them into one chain. The grid's model turns the
 * selected date, search text and calendar filter into the day's events, which reach the list area
 * debounced and shared. The views are handed out as plain pointers, while the list area and its
 * emptied scroll area travel in the owner, which has to be kept as long as the list is in use.
 */
#include "Tivani/Main/MainViewAreas.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/EventList/EventListArea.h"
#include "Tivani/EventList/EventListSummaryView.h"
#include "Tivani/EventList/EventListView.h"
#include "Tivani/EventList/EventViewModel.h"
#include "Tivani/Main/EventDetailsPopover.h"
#include "Tivani/Main/OpenEventClosingPopovers.h"
#include "Tivani/MonthGrid/CalendarView.h"
#include "Tivani/MonthGrid/CalendarViewModel.h"
#include "Tivani/Popover/Popover.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Settings/CalendarSettings.h"
#include "Tivani/Settings/EventListSettings.h"

#include "platform/rx/Catch.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Debounce.h"
#include "platform/rx/Empty.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Map.h"
#include "platform/rx/Share.h"
#include "platform/rx/StartWith.h"

#include <QScrollArea>

#include <utility>

namespace orvo::app {

namespace rx = platform::rx;

namespace {

// The list follows the selected day a moment later, so that stepping through days with the
// arrows rebuilds the rows once, at the day the user stops on.
constexpr std::chrono::milliseconds listDebounce{50};

} // namespace

MainViewController::Areas MainViewAreas::make(const MainViewController::AreaInputs& inputs) const {
    MainViewModel& main = inputs.mainViewModel;
    CalendarViewModel::Inputs gridInputs{main.showInvites,       main.searchInputText,
                                         main.selectedDate,      inputs.hoveredDate.asObservable(),
                                         main.keyboardModifiers, enabledCalendars};
    auto grid = std::make_shared<CalendarViewModel>(std::move(gridInputs), calendarService,
                                                    dateProvider, *calendarSettings, mainScheduler);
    MainViewController::Areas areas;
    // The view writes the hovered day to the same subject that the grid's model reads, so a hover
    // reaches the model as one more input and needs no direct call.
    areas.grid = new CalendarView(grid, inputs.hoveredDate.asObserver(), main.selectDateObserver,
                                  main.openCalendarDateObserver);
    areas.title = grid->title();
    areas.hasPendingInvites = grid->hasPendingInvites();

    // The latest events are replayed, so a part of the list area that subscribes late gets them at
    // once instead of waiting for the next change.
    const auto dayEvents = grid->eventListObservable() | rx::debounce(listDebounce, mainScheduler) |
                           rx::share(rx::ShareReplay::latest);
    EventListArea::Inputs listInputs;
    listInputs.events = dayEvents;
    listInputs.isShowingDetailsModal = main.isShowingDetailsModal;
    listInputs.callback = rx::Observer<ContextCallbackAction>::dummy();
    listInputs.services = openEventClosingPopovers(detailsServices);
    listInputs.settings = listSettings;
    listInputs.showSummary = preferences->showEventListSummary.observable();
    listInputs.scaling = textScaling;
    listInputs.viewDidAppear = inputs.viewDidAppear;
    listInputs.schedulers =
        EventListViewModel::Schedulers{mainScheduler, wallScheduler, wallScheduler};
    // The callback keeps its own share of the map provider, because the popover takes only a raw
    // pointer that must stay valid while details are open.
    listInputs.openDetails = [tiles = tiles](const std::shared_ptr<EventViewModel>& row,
                                             QWidget* anchor) -> QObject* {
        const QRectF frame(QPointF(anchor->mapToGlobal(QPoint(0, 0))), QSizeF(anchor->size()));
        return showEventDetailsPopover(row->makeDetailsViewModel(), tiles.get(), frame, true);
    };
    auto list = std::make_shared<EventListArea>(std::move(listInputs));
    // The main screen scrolls the list in its own scroll area; the area's stays unplaced.
    std::shared_ptr<QScrollArea> unplacedScroll(list->list());
    EventListView* listView = list->listView();
    // Takes the rows out of the scroll area, which would otherwise delete them as its content when
    // it goes.
    unplacedScroll->takeWidget();
    areas.list = listView;
    areas.summary = list->summary();
    areas.listIsEmpty = list->isEmpty();
    areas.indexToScroll = list->viewModel()->indexToScroll();
    // The rows can be deleted with the widgets around them while this callback is still held; the
    // guarded pointer is null then and the answer is no rectangle.
    QPointer<EventListView> rows(listView);
    areas.rowRect = [rows](int index) -> std::optional<QRect> {
        return rows ? rows->childRect(index) : std::nullopt;
    };
    // The area before its scroll area: the area scrolls it until it goes.
    areas.owner =
        std::make_shared<std::pair<std::shared_ptr<QScrollArea>, std::shared_ptr<EventListArea>>>(
            std::move(unplacedScroll), std::move(list));
    return areas;
}

} // namespace orvo::app
