#include "Tivani/EventList/EventListArea.h"

#include "Tivani/EventDetails/ContextMenu.h"
#include "Tivani/EventList/EventListSummaryView.h"
#include "Tivani/EventList/EventListView.h"
#include "Tivani/EventList/EventViewModel.h"
#include "platform/rx/Map.h"
#include "platform/rx/ObserveOnMainNow.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace orvo::app {

namespace rx = platform::rx;

EventListArea::EventListArea(Inputs inputs, QObject* parent)
    : QObject(parent) {
    viewModel_ = std::make_shared<EventListViewModel>(
        EventDetailsSource::calendar, inputs.events, inputs.isShowingDetailsModal, inputs.callback,
        inputs.services, *inputs.settings, inputs.viewDidAppear, inputs.schedulers);
    listView_ = new EventListView(viewModel_, QMargins(4, 0, 4, 4), inputs.scaling);
    scrollArea_ = new QScrollArea;
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setWidget(listView_);
    summary_ = new EventListSummaryView(viewModel_->summary(), inputs.showSummary, inputs.scaling);

    connect(listView_, &EventListView::rowContextMenu, this, &EventListArea::showMenu);
    if (inputs.openDetails)
        listView_->setDetailsOpener(std::move(inputs.openDetails));
    disposeBag_.insert(
        (viewModel_->indexToScroll() | rx::observeOnMainNow()).subscribe([this](int index) {
            scrollToRow(index);
        }));
}

EventListArea::~EventListArea() = default;

rx::Observable<bool> EventListArea::isEmpty() const {
    return viewModel_->items() |
           rx::map([](const std::vector<EventListItem>& items) { return items.empty(); });
}

void EventListArea::scrollToRow(int index) {
    QScrollBar* bar = scrollArea_->verticalScrollBar();
    const auto row = index < 1 ? std::nullopt : listView_->childRect(index);
    if (!row) {
        bar->setValue(0);
        return;
    }
    const int visible = scrollArea_->viewport()->height();
    bar->setValue(row->center().y() - visible / 2);
}

void EventListArea::showMenu(const std::shared_ptr<EventViewModel>& row, QPoint globalPosition) {
    auto model = row->makeContextMenuViewModel();
    if (!model)
        return;
    auto* menu = new ContextMenu(std::move(model));
    // The menu is its own and is deleted on the turn after it closes; the entry chosen in it
    // has started its command by then. The command does not go with the menu: an event's menu
    // model holds itself until its command has ended (EventOptionsCommandKeeper), and its
    // question and failure alert are windows of their own.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(globalPosition);
}

} // namespace orvo::app
