#pragma once

#include "Tivani/Services/ScreenProviding.h"

#include "platform/rx/BehaviorSubject.h"

#include <QObject>

#include <memory>

class QScreen;

namespace orvo::app {

class ScreenLockMonitor;

// The lock state from a ScreenLockMonitor and the primary screen from Qt, as streams that
// start with the current value and repeat no value twice in a row. Main thread only.
class ScreenProvider final : public QObject, public ScreenProviding {
    Q_OBJECT

public:
    explicit ScreenProvider(std::unique_ptr<ScreenLockMonitor> lock, QObject* parent = nullptr);
    ~ScreenProvider() override;

    platform::rx::Observable<bool> isLockedObservable() const override;
    platform::rx::Observable<Screen> screenObservable() const override;

    static Screen describe(const QScreen* screen);

private:
    void followScreen(QScreen* screen);

    std::unique_ptr<ScreenLockMonitor> lock_;
    platform::rx::BehaviorSubject<bool> locked_;
    platform::rx::BehaviorSubject<Screen> screen_;
    QMetaObject::Connection geometryConnection_;
};

} // namespace orvo::app
