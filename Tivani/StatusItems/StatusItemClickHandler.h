#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/PublishSubject.h"

#include <QMetaObject>
#include <QPoint>

namespace orvo::platform {
class StatusItem;
}

namespace orvo::app {

// Turns the clicks on one tray item into two streams, each carrying the screen point the
// click stands for (where a popover or menu opens).
class StatusItemClickHandler {
public:
    StatusItemClickHandler() = default;
    ~StatusItemClickHandler();
    StatusItemClickHandler(const StatusItemClickHandler&) = delete;
    StatusItemClickHandler& operator=(const StatusItemClickHandler&) = delete;

    // Listens to `item` from now on, in place of the item it listened to before.
    void add(platform::StatusItem& item);

    platform::rx::Observable<QPoint> leftClick() const { return leftClick_.asObservable(); }
    platform::rx::Observable<QPoint> rightClick() const { return rightClick_.asObservable(); }

private:
    void disconnectItem();

    platform::rx::PublishSubject<QPoint> leftClick_;
    platform::rx::PublishSubject<QPoint> rightClick_;
    QMetaObject::Connection leftConnection_;
    QMetaObject::Connection rightConnection_;
};

} // namespace orvo::app
