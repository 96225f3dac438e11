/*
 * Publishes one tray item on its own bus connection and passes clicks on as resolved screen
 * points. The exported object lives as long as the item; showing and hiding only take and release
 * the service name. Showing also announces that name to the tray's watcher, and a new watcher gets
 * the announcement again while the item is visible. Image and tool tip go straight to the exported
 * object, so they can be set while the item is hidden.
 */
#include "platform/statusitems/StatusNotifierStatusItem.h"

#include "platform/statusitems/StatusNotifierItemObject.h"

#include <QCoreApplication>
#include <QDBusMessage>

#include <atomic>
#include <utility>

namespace orvo::platform {

namespace {

const QString itemPath = QStringLiteral("/StatusNotifierItem");

// The process id keeps names apart between programs and the counter within this one: the first
// item of process 4242 is "org.kde.StatusNotifierItem-4242-1".
QString nextServiceName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

} // namespace

const QString StatusNotifierStatusItem::watcherService =
    QStringLiteral("org.kde.StatusNotifierWatcher");

StatusNotifierStatusItem::StatusNotifierStatusItem(QDBusConnection connection, const QString& id,
                                                   const QString& iconName,
                                                   PointerSceneSource scene, QObject* parent)
    : StatusItem(parent), connection_(std::move(connection)), serviceName_(nextServiceName()),
      scene_(std::move(scene)), object_(new StatusNotifierItemObject(id, iconName, this)),
      watcher_(watcherService, connection_, QDBusServiceWatcher::WatchForOwnerChange) {
    // The pixmap and tool tip types must be known to Qt before the object is exported, or a host's
    // read of those properties could not be marshalled.
    registerStatusNotifierTypes();
    connection_.registerObject(itemPath, object_, QDBusConnection::ExportAllContents);
    // The scene is fetched inside the handler, at each click, because screens and pointer may have
    // moved since the item was made.
    connect(object_, &StatusNotifierItemObject::activated, this,
            [this](QPoint hostPoint) { Q_EMIT leftClick(resolveClickPoint(hostPoint, scene_())); });
    connect(
        object_, &StatusNotifierItemObject::contextMenuRequested, this,
        [this](QPoint hostPoint) { Q_EMIT rightClick(resolveClickPoint(hostPoint, scene_())); });
    // A watcher that takes the name over from another one knows nothing of this item either.
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // An empty owner means the watcher has gone, so there is nobody to tell. A hidden
                // item stays silent, since it does not hold its service name.
                if (visible_ && !newOwner.isEmpty())
                    registerWithWatcher();
            });
}

// The name goes first, so the watcher drops the item before its object disappears. Closing by name
// is needed because Qt otherwise keeps the connection open.
StatusNotifierStatusItem::~StatusNotifierStatusItem() {
    withdraw();
    connection_.unregisterObject(itemPath);
    QDBusConnection::disconnectFromBus(connection_.name());
}

void StatusNotifierStatusItem::setImage(const QImage& image) {
    object_->setPixmap(statusNotifierPixmap(image));
}

void StatusNotifierStatusItem::setToolTip(const QString& text) {
    object_->setToolTipText(text);
}

void StatusNotifierStatusItem::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    if (visible)
        publish();
    else
        withdraw();
}

void StatusNotifierStatusItem::publish() {
    // The name must be on the bus before the watcher hears of it, as the watcher finds the item
    // through that name.
    connection_.registerService(serviceName_);
    registerWithWatcher();
}

// The watcher forgets an item whose name leaves the bus; that is how an item is hidden.
void StatusNotifierStatusItem::withdraw() {
    connection_.unregisterService(serviceName_);
}

void StatusNotifierStatusItem::registerWithWatcher() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        watcherService, QStringLiteral("/StatusNotifierWatcher"), watcherService,
        QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName_;
    // No reply is awaited, so a slow or absent watcher cannot stall the interface. If none is
    // there yet, the owner change brings the item back here when one arrives.
    connection_.call(call, QDBus::NoBlock);
}

} // namespace orvo::platform
