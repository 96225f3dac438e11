/*
 * Gathers three sources of system change into observables: locale events caught by an event filter
 * on the application, zone changes from a watcher, and midnights from a day timer. A zone change
 * also restarts the day timer, since midnight then falls at another moment.
 */
#include "Tivani/Dates/SystemChangeNotifications.h"

#include <QCoreApplication>
#include <QEvent>

namespace orvo::app {

using platform::rx::Observable;
using platform::rx::Unit;

// The initialisers depend on the declaration order: the zone watcher and the day timer must exist
// before the subscription that ties them together.
SystemChangeNotifications::SystemChangeNotifications(platform::WallClock& clock,
                                                     QString zoneLinkPath, QObject* parent)
    : QObject(parent), timeZone_(std::move(zoneLinkPath)),
      dayTimer_(
          clock, [] { return platform::Calendar::current(); },
          [this] { dayChanged_.onNext(Unit{}); }),
      midnightMoves_(timeZone_.changes().subscribe([this](const Unit&) { dayTimer_.restart(); })) {
    QCoreApplication::instance()->installEventFilter(this);
}

// The application object may already be gone, in which case there is no filter left to remove.
SystemChangeNotifications::~SystemChangeNotifications() {
    if (auto* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

Observable<Unit> SystemChangeNotifications::currentLocaleDidChange() const {
    return localeChanged_.asObservable();
}

Observable<Unit> SystemChangeNotifications::systemTimeZoneDidChange() const {
    return timeZone_.changes();
}

Observable<Unit> SystemChangeNotifications::calendarDayChanged() const {
    return dayChanged_.asObservable();
}

// A filter on the application sees the events of its other objects too, hence the test on the
// watched object.
bool SystemChangeNotifications::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        localeChanged_.onNext(Unit{});
    return QObject::eventFilter(watched, event);
}

} // namespace orvo::app
