/*
 * Keeps a list of registered bus names and drops each one when its owner leaves the bus.
 * Registration adds a name to both items_ and the service watcher; the watcher's signal later
 * removes it from both and announces the loss on D-Bus.
 */
#include "tests/fakes/FakeStatusNotifierWatcher.h"

#include <QDBusConnectionInterface>

namespace orvo::test {

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher(QDBusConnection connection)
    : connection_(std::move(connection)),
      itemNames_(QString(), connection_, QDBusServiceWatcher::WatchForUnregistration) {
    connection_.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                               QDBusConnection::ExportAllContents);
    // Reflects the name claim alone; the result of exporting the object is not part of it.
    registered_ = connection_.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    connect(&itemNames_, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString& service) {
                items_.removeAll(service);
                itemNames_.removeWatchedService(service);
                Q_EMIT StatusNotifierItemUnregistered(service);
            });
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher() {
    connection_.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    connection_.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service) {
    // Counts each call, including repeats and those dropped below because the name is not on the
    // bus.
    ++registrationCount_;
    if (!connection_.interface()->isServiceRegistered(service))
        return;
    // A repeated registration keeps a single entry but still emits the signal again.
    if (!items_.contains(service))
        items_.append(service);
    itemNames_.addWatchedService(service);
    Q_EMIT StatusNotifierItemRegistered(service);
}

// Hosts are not tracked, since isHostRegistered() reports true regardless.
void FakeStatusNotifierWatcher::RegisterStatusNotifierHost(const QString&) {}

} // namespace orvo::test
