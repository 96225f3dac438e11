/*
 * Puts a fake KDE accelerator service on a bus: the main object answers method calls through its
 * slots, and one of two component objects sends the key signals. These objects live on thread_, so
 * a caller that blocks while waiting for a reply does not block the service. The slots fill plain
 * members on that thread, so a test should read them once its call has been answered.
 */
#include "tests/platform/shortcuts/FakeGlobalAccelerator.h"

namespace orvo::test {

namespace {
const QString componentPath = QStringLiteral("/component/orvo_calendar");
}

FakeGlobalAccelerator::FakeGlobalAccelerator(QDBusConnection connection, bool reportsReleases)
    : connection_(std::move(connection)), reportsReleases_(reportsReleases) {
    thread_.start();
    moveToThread(&thread_);
    // The components are members without a QObject parent, so moving the service does not take
    // them along.
    releasing_.moveToThread(&thread_);
    pressOnly_.moveToThread(&thread_);
    connection_.registerObject(QStringLiteral("/kglobalaccel"), this,
                               QDBusConnection::ExportAllSlots);
    QObject* component = reportsReleases_ ? static_cast<QObject*>(&releasing_) : &pressOnly_;
    connection_.registerObject(componentPath, component, QDBusConnection::ExportAllSignals);
    // The name comes last, so a client that sees the service also finds its objects.
    connection_.registerService(QStringLiteral("org.kde.kglobalaccel"));
}

FakeGlobalAccelerator::~FakeGlobalAccelerator() {
    connection_.unregisterService(QStringLiteral("org.kde.kglobalaccel"));
    connection_.unregisterObject(QStringLiteral("/kglobalaccel"));
    connection_.unregisterObject(componentPath);
    // The thread must have ended before its QThread member is destroyed.
    thread_.quit();
    thread_.wait();
}

void FakeGlobalAccelerator::doRegister(const QStringList& actionId) {
    registered.push_back(actionId);
}

QList<int> FakeGlobalAccelerator::setShortcut(const QStringList& actionId, const QList<int>& keys,
                                              uint flags) {
    setCalls.push_back({actionId, keys, flags});
    QList<int> given;
    // Held keys are left out of the answer, so a single held key gives an empty list.
    for (const int key : keys)
        if (!heldElsewhere.contains(key))
            given.append(key);
    return given;
}

QDBusObjectPath FakeGlobalAccelerator::getComponent(const QString&) {
    return QDBusObjectPath(componentPath);
}

void FakeGlobalAccelerator::press(const QString& component, const QString& action) {
    if (reportsReleases_)
        Q_EMIT releasing_.globalShortcutPressed(component, action, 1);
    else
        Q_EMIT pressOnly_.globalShortcutPressed(component, action, 1);
}

void FakeGlobalAccelerator::release(const QString& component, const QString& action) {
    if (reportsReleases_)
        Q_EMIT releasing_.globalShortcutReleased(component, action, 2);
}

} // namespace orvo::test
