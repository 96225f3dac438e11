#pragma once

#include "Tivani/Dates/DayChangeTimer.h"
#include "Tivani/Dates/SystemChangeNotifying.h"
#include "platform/timers/TimeZoneChangeWatcher.h"

#include "platform/rx/Disposable.h"
#include "platform/rx/PublishSubject.h"

#include <QObject>

namespace orvo::app {

// The system's announcements on this desktop: a locale change as Qt sends it to the
// application, a time-zone change seen on the zone link, and a wall-clock timer for midnight.
// Lives on the main thread, after the application object is made.
class SystemChangeNotifications final : public QObject, public SystemChangeNotifying {
    Q_OBJECT
public:
    explicit SystemChangeNotifications(
        platform::WallClock& clock = platform::SystemWallClock::shared(),
        QString zoneLinkPath = QStringLiteral("/etc/localtime"), QObject* parent = nullptr);
    ~SystemChangeNotifications() override;

    platform::rx::Observable<platform::rx::Unit> currentLocaleDidChange() const override;
    platform::rx::Observable<platform::rx::Unit> systemTimeZoneDidChange() const override;
    platform::rx::Observable<platform::rx::Unit> calendarDayChanged() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::rx::PublishSubject<platform::rx::Unit> localeChanged_;
    platform::rx::PublishSubject<platform::rx::Unit> dayChanged_;
    platform::TimeZoneChangeWatcher timeZone_;
    DayChangeTimer dayTimer_;
    platform::rx::Disposable midnightMoves_;
};

} // namespace orvo::app
