#pragma once

#include "Tivani/EventDetails/EventAction.h"
#include "Tivani/EventDetails/EventDetailsViewModel.h"
#include "Tivani/EventList/EventListView.h"
#include "Tivani/EventList/EventListViewModel.h"
#include "Tivani/MonthGrid/DateEvents.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

#include <QObject>
#include <QPoint>

#include <memory>

class QScrollArea;

namespace orvo::app {

class EventListSettings;
class EventListSummaryView;
class EventViewModel;

// The popover's day list as the main screen places it: the list model over the month grid's
// events, the list in a scroll area that brings the model's row into view, and the summary
// strip. A right-click on a row opens the row's menu; a click is handed to `openDetails`.
// Main thread only; the widgets belong to whoever places them, the area to the main screen.
class EventListArea : public QObject {
    Q_OBJECT

public:
    struct Inputs {
        // The month grid's event list, debounced by the caller if it wishes.
        platform::rx::Observable<DateEvents> events;
        // The main view model's flag, true while an event's details are shown.
        platform::rx::BehaviorSubject<bool> isShowingDetailsModal{false};
        platform::rx::Observer<ContextCallbackAction> callback;
        EventDetailsServices services;
        // Outlives the area.
        const EventListSettings* settings = nullptr;
        platform::rx::Observable<bool> showSummary;
        platform::rx::Observable<double> scaling;
        // Ticks each time the popover has been put on screen.
        platform::rx::Observable<platform::rx::Unit> viewDidAppear;
        EventListViewModel::Schedulers schedulers;
        // Shows the details of a clicked row next to the row; none: clicks do nothing.
        EventListView::DetailsOpener openDetails;
    };

    explicit EventListArea(Inputs inputs, QObject* parent = nullptr);
    ~EventListArea() override;

    const std::shared_ptr<EventListViewModel>& viewModel() const { return viewModel_; }
    // The list inside its scroll area, and the summary strip; placed by the main screen.
    QScrollArea* list() const { return scrollArea_; }
    EventListSummaryView* summary() const { return summary_; }
    EventListView* listView() const { return listView_; }
    // Whether the day's list is empty.
    platform::rx::Observable<bool> isEmpty() const;
    // Brings a row into view, its middle centred; 0 or less scrolls to the top.
    void scrollToRow(int index);

    // Opens a row's menu at a point on the screen; nothing when the row has none.
    static void showMenu(const std::shared_ptr<EventViewModel>& row, QPoint globalPosition);

private:
    std::shared_ptr<EventListViewModel> viewModel_;
    QScrollArea* scrollArea_ = nullptr;
    EventListView* listView_ = nullptr;
    EventListSummaryView* summary_ = nullptr;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
