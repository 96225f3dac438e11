/*
 * Keeps one status item in step with the next event: a model supplies the event, a view draws it,
 * and a picture of the view becomes the item's image. The constructor builds the model, then the
 * view on it, then the bindings that need both. Clicks travel the other way, from the item to a
 * popover or a menu on models made for that click.
 */
#include "Tivani/Main/NextEventItem.h"

#include "Tivani/Controls/ViewBindings.h"
#include "Tivani/EventDetails/ContextMenu.h"
#include "Tivani/EventList/EventListArea.h"
#include "Tivani/EventList/EventListView.h"
#include "Tivani/EventList/EventListViewModel.h"
#include "Tivani/EventList/EventViewModel.h"
#include "Tivani/Main/EventDetailsPopover.h"
#include "Tivani/Main/OpenEventClosingPopovers.h"
#include "Tivani/NextEvent/NextEventView.h"
#include "Tivani/NextEvent/NextEventViewModel.h"
#include "Tivani/Popover/Popover.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/StatusItems/StatusItemPreferredPosition.h"

#include "platform/rx/DistinctUntilChanged.h"
#include "platform/statusitems/StatusItem.h"

namespace orvo::app {

namespace rx = platform::rx;

NextEventItem::NextEventItem(NextEventType type, platform::StatusItem& item,
                             const Services& services,
                             rx::BehaviorSubject<bool> isShowingDetailsModal)
    : type_(type), item_(item), tiles_(services.tiles), textScaling_(services.textScaling) {
    model_ = std::make_unique<NextEventViewModel>(
        type, NextEventViewModel::Services{*services.preferences, *services.sounds,
                                           *services.settings, services.nextEventCalendars,
                                           services.dateProvider, *services.calendarService,
                                           *services.workspace, *services.screenProvider,
                                           std::move(isShowingDetailsModal), services.scheduler,
                                           openEventClosingPopovers(services.details)});
    view_ = std::make_unique<NextEventView>(*model_);
    bindItem(*services.preferences);
}

// The subscriptions go first because their handlers hold raw pointers to the view and to this
// object. The view follows while the model it was built on still exists.
NextEventItem::~NextEventItem() {
    disposeBag_ = rx::DisposeBag();
    view_.reset();
}

// The handlers keep a pointer to the status item and a reference to the preferences, so both must
// outlive the subscriptions.
void NextEventItem::bindItem(LocalStorageProvider& preferences) {
    platform::StatusItem* item = &item_;
    const QString name = NextEventViewModel::itemName(type_);
    disposeBag_.insert((model_->hasEvent() | rx::distinctUntilChanged())
                           .subscribe([item, name, &preferences](bool hasEvent) {
                               // The position is restored before the item becomes visible, so that
                               // it is in place when the item appears. Hiding leaves it alone.
                               if (hasEvent)
                                   restoreStatusItemPreferredPosition(name, preferences);
                               item->setVisible(hasEvent);
                           }));
    NextEventView* view = view_.get();
    disposeBag_.insert(view_->viewUpdated().subscribe(
        [item, view](rx::Unit) { item->setImage(ViewBindings::asImage(view)); }));
    clicks_.add(item_);
    disposeBag_.insert(clicks_.leftClick().subscribe([this](QPoint point) { openPopover(point); }));
    disposeBag_.insert(clicks_.rightClick().subscribe([this](QPoint point) { openOptions(point); }));
}

void NextEventItem::openPopover(QPoint point) {
    // A list model means a group of events, shown as rows in a popover. Without one, the details
    // of the single event open directly.
    if (auto list = model_->makeEventListViewModel()) {
        auto popover = Popover::make();
        auto* view = new EventListView(std::move(list), QMargins(4, 0, 4, 0), textScaling_);
        // The group's rows open their details and menus as the popover's rows do.
        view->setDetailsOpener([tiles = tiles_](const std::shared_ptr<EventViewModel>& row,
                                                QWidget* anchor) -> QObject* {
            // The row's frame in screen coordinates: a row at (300, 200) on screen, 240 by 36 in
            // size, gives that same rectangle. The handler holds its own copy of tiles and not
            // this object.
            const QRectF frame(QPointF(anchor->mapToGlobal(QPoint(0, 0))),
                               QSizeF(anchor->size()));
            return showEventDetailsPopover(row->makeDetailsViewModel(), tiles, frame, true);
        });
        QObject::connect(view, &EventListView::rowContextMenu, &EventListArea::showMenu);
        popover->setBehavior(Popover::Behavior::transient);
        popover->setContent(view);
        // The popover hands its content back when it goes; the list has no other owner.
        QObject::connect(popover.get(), &QObject::destroyed, view, &QObject::deleteLater);
        popover->show(QPointF(point));
        return;
    }
    // There is no row to anchor to, so a rectangle of 1 by 1 at the click stands in for one.
    showEventDetailsPopover(model_->makeDetailsViewModel(), tiles_, QRectF(point, QSizeF(1, 1)),
                            false);
}

void NextEventItem::openOptions(QPoint point) {
    auto model = model_->makeContextMenuViewModel();
    // With no menu model the right click does nothing.
    if (!model)
        return;
    auto* menu = new ContextMenu(std::move(model));
    // The menu is its own and is deleted on the turn after it closes, as a row's menu is
    // (EventListArea::showMenu): a command chosen in it outlives it.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // popup returns at once instead of waiting for a choice, so the menu has to live on the heap
    // beyond this call.
    menu->popup(point);
}

} // namespace orvo::app
