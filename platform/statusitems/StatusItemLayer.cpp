/*
 * Decides which kind of tray item the desktop can show and makes items of that kind. A service
 * watcher on a bus connection of its own reports when the StatusNotifierWatcher name changes
 * hands; the answer is cached as the backend, and a signal goes out when that backend differs from
 * the last. Items are made from the cached backend and keep their kind afterwards, so an owner who
 * wants the new kind has to ask for new items.
 */
#include "platform/statusitems/StatusItemLayer.h"

#include "platform/statusitems/StatusNotifierStatusItem.h"
#include "platform/statusitems/TrayIconStatusItem.h"

#include <QDBusConnectionInterface>
#include <QSystemTrayIcon>

#include <atomic>
#include <utility>

namespace orvo::platform {

namespace {

// Qt keeps bus connections in a process-wide table by name, so two layers with one name would
// share a connection, and the first to be destroyed would close it for both.
QString nextWatchConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("orvo-status-items-watch-%1").arg(++counter);
}

} // namespace

StatusItemLayer::Environment StatusItemLayer::systemEnvironment() {
    return {
        .connectToBus =
            [](const QString& name) {
                return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
            },
        .trayIconAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); },
        .pointerScene = currentPointerScene,
    };
}

// The members are initialized in the order the class declares them, and each of the last three
// needs the one before: the name opens the connection, and the connection carries the service
// watcher.
StatusItemLayer::StatusItemLayer(QString iconName, Environment environment, QObject* parent)
    : QObject(parent), iconName_(std::move(iconName)), environment_(std::move(environment)),
      watchConnectionName_(nextWatchConnectionName()),
      watchConnection_(environment_.connectToBus(watchConnectionName_)),
      trayWatcher_(StatusNotifierStatusItem::watcherService, watchConnection_,
                   QDBusServiceWatcher::WatchForOwnerChange) {
    connect(&trayWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                watcherOwnerChanged(newOwner);
            });
    // Watching comes before asking, so that a watcher arriving between the two is not missed.
    watcherPresent_ =
        watchConnection_.isConnected() && watchConnection_.interface() != nullptr &&
        watchConnection_.interface()->isServiceRegistered(StatusNotifierStatusItem::watcherService);
    backend_ = currentBackend();
}

// Qt's table holds the connection open until it is closed by name; dropping the member alone would
// leave it there.
StatusItemLayer::~StatusItemLayer() {
    QDBusConnection::disconnectFromBus(watchConnectionName_);
}

// An empty new owner means the watcher has left the bus. When one watcher replaces another, the
// backend stays statusNotifier and no signal is sent; the items register themselves anew.
void StatusItemLayer::watcherOwnerChanged(const QString& newOwner) {
    watcherPresent_ = !newOwner.isEmpty();
    const StatusItemBackend backend = currentBackend();
    if (backend == backend_)
        return;
    backend_ = backend;
    Q_EMIT backendChanged(backend_);
}

// The watcher wins over the plain tray. The tray is asked about only when there is no watcher, and
// only at construction or when the watcher's owner changes.
StatusItemBackend StatusItemLayer::currentBackend() const {
    if (watcherPresent_)
        return StatusItemBackend::statusNotifier;
    if (environment_.trayIconAvailable())
        return StatusItemBackend::trayIcon;
    return StatusItemBackend::none;
}

QString StatusItemLayer::describeBackend() const {
    switch (backend_) {
    case StatusItemBackend::statusNotifier:
        return QStringLiteral("Status items: StatusNotifierItem over D-Bus");
    case StatusItemBackend::trayIcon:
        return QStringLiteral(
            "Status items: the system tray (no StatusNotifierWatcher on the bus)");
    case StatusItemBackend::none:
        break;
    }
    return QStringLiteral("Status items: none yet (no StatusNotifierWatcher and no system tray; "
                          "items appear when a watcher does)");
}

std::unique_ptr<StatusItem> StatusItemLayer::makeItem(const QString& id) {
    switch (backend_) {
    case StatusItemBackend::statusNotifier:
        return makeNotifierItem(id);
    case StatusItemBackend::trayIcon:
        return std::make_unique<TrayIconStatusItem>(environment_.pointerScene);
    case StatusItemBackend::none:
        break;
    }
    // Nothing shows it yet; it announces itself to the first watcher that appears.
    if (!watchConnection_.isConnected())
        return nullptr;
    return makeNotifierItem(id);
}

std::unique_ptr<StatusItem> StatusItemLayer::makeNotifierItem(const QString& id) {
    // Numbered from 1, so the first item's connection is "orvo-status-item-1". Each item exports
    // its object at the same path, which works only because no two of them share a connection.
    const QString connectionName = QStringLiteral("orvo-status-item-%1").arg(++itemCount_);
    return std::make_unique<StatusNotifierStatusItem>(environment_.connectToBus(connectionName), id,
                                                      iconName_, environment_.pointerScene);
}

} // namespace orvo::platform
