/*
 * Forwards the left and right clicks of one tray item at a time into two subjects, dropping the
 * previous item's connections before a new item is connected.
 */
#include "Tivani/StatusItems/StatusItemClickHandler.h"

#include "platform/statusitems/StatusItem.h"

namespace orvo::app {

StatusItemClickHandler::~StatusItemClickHandler() {
    disconnectItem();
}

void StatusItemClickHandler::add(platform::StatusItem& item) {
    disconnectItem();
    // The item is also the context object, so its destruction ends the connection.
    leftConnection_ = QObject::connect(&item, &platform::StatusItem::leftClick, &item,
                                       [left = leftClick_](QPoint point) { left.onNext(point); });
    rightConnection_ =
        QObject::connect(&item, &platform::StatusItem::rightClick, &item,
                         [right = rightClick_](QPoint point) { right.onNext(point); });
}

// Disconnecting a connection that was not made has no effect, so the first add() may call this
// too.
void StatusItemClickHandler::disconnectItem() {
    QObject::disconnect(leftConnection_);
    QObject::disconnect(rightConnection_);
}

} // namespace orvo::app
