/*
 * Republishes the monitor's lock state and the primary screen's free area through two subjects
 * that hold the latest value. Qt signals push into the subjects, and `distinctUntilChanged` on the
 * way out drops repeats.
 */
#include "Tivani/Services/ScreenProvider.h"

#include "Tivani/Services/ScreenLockMonitor.h"

#include <QGuiApplication>
#include <QScreen>

namespace orvo::app {

// `lock_` is declared before `locked_`, so it is already filled when the initial state is read. A
// null monitor means unlocked for good.
ScreenProvider::ScreenProvider(std::unique_ptr<ScreenLockMonitor> lock, QObject* parent)
    : QObject(parent), lock_(std::move(lock)), locked_(lock_ && lock_->isLocked()),
      screen_(describe(QGuiApplication::primaryScreen())) {
    if (lock_)
        connect(lock_.get(), &ScreenLockMonitor::lockedChanged, this,
                [this](bool locked) { locked_.onNext(locked); });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::primaryScreenChanged, this,
                &ScreenProvider::followScreen);
    followScreen(QGuiApplication::primaryScreen());
}

// Defined here because unique_ptr needs the complete ScreenLockMonitor to delete it.
ScreenProvider::~ScreenProvider() = default;

platform::rx::Observable<bool> ScreenProvider::isLockedObservable() const {
    return locked_.asObservable() | platform::rx::distinctUntilChanged();
}

platform::rx::Observable<Screen> ScreenProvider::screenObservable() const {
    return screen_.asObservable() | platform::rx::distinctUntilChanged();
}

Screen ScreenProvider::describe(const QScreen* screen) {
    return Screen{screen ? screen->availableGeometry() : QRect(), false};
}

void ScreenProvider::followScreen(QScreen* screen) {
    screen_.onNext(describe(screen));
    // Without this, a former primary screen would go on publishing its geometry over the new
    // one's.
    disconnect(geometryConnection_);
    if (screen)
        geometryConnection_ = connect(screen, &QScreen::availableGeometryChanged, this,
                                      [this, screen] { screen_.onNext(describe(screen)); });
}

} // namespace orvo::app
