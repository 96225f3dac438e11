#include "Tivani/Main/EventDetailsPopover.h"

#include "Tivani/EventDetails/EventDetailsViewController.h"
#include "Tivani/Popover/Popover.h"

#include <QTimer>

namespace orvo::app {

namespace {

// The space between the details and the row or item they belong to.
constexpr qreal detailsSpacing = 4;

} // namespace

Popover* showEventDetailsPopover(std::shared_ptr<EventDetailsViewModel> model, MapTileProviding* tiles,
                             QRectF anchor, bool pushed) {
    if (!model)
        return nullptr;
    const auto delay = model->optimisticLoadTime();
    auto popover = Popover::make();
    auto* view = new EventDetailsViewController(std::move(model), tiles);
    popover->setBehavior(Popover::Behavior::transient);
    popover->setContent(view);
    popover->setDelegate(view);
    view->setPopover(popover);
    // The popover hands its content back when it goes; the view has no other owner.
    QObject::connect(popover.get(), &QObject::destroyed, view, &QObject::deleteLater);
    QTimer::singleShot(delay, view, [popover, anchor, pushed] {
        if (pushed)
            popover->push(anchor, detailsSpacing);
        else
            popover->show(anchor.center(), detailsSpacing);
    });
    return popover.get();
}

} // namespace orvo::app
