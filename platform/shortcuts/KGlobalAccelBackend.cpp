/*
 * Registers each shortcut as an action with the accelerator service over blocking D-Bus calls,
 * then sets its keys and judges success by the keys the service returns. The first bind() that can
 * find the component's object also subscribes to its signals. From then on a signal reaches one of
 * the two slots, which checks the component and passes the action's name to onActivated. Both
 * slots may be connected, and actsOnRelease_ picks the one that acts, so one use is not heard
 * twice.
 */
#include "platform/shortcuts/KGlobalAccelBackend.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace orvo::platform {

namespace {

const QString acceleratorPath = QStringLiteral("/kglobalaccel");
const QString acceleratorInterface = QStringLiteral("org.kde.KGlobalAccel");
const QString componentInterface = QStringLiteral("org.kde.kglobalaccel.Component");

// Keys set by us, not a default, and never replaced by what the service saved before.
constexpr uint setPresent = 2;
constexpr uint noAutoloading = 4;

// A call that answers within a short time, so a hung service cannot stall the start.
constexpr int callTimeout = 2000;

// Packs each chord into one integer, modifiers and key together, as the service expects: Ctrl+A
// becomes 0x04000000 | 0x41 = 0x04000041.
QList<int> combinedKeys(const QKeySequence& keys) {
    QList<int> combined;
    for (uint index = 0; index < static_cast<uint>(keys.count()); ++index)
        combined.append(keys[index].toCombined());
    return combined;
}

} // namespace

bool KGlobalAccelBackend::isServiceRunning(const QDBusConnection& bus) {
    // The order of the tests matters: the bus interface is null without a connection, so it is
    // checked before it is used.
    return bus.isConnected() && bus.interface() != nullptr &&
           bus.interface()->isServiceRegistered(serviceName).value();
}

KGlobalAccelBackend::KGlobalAccelBackend(QDBusConnection bus, QString component,
                                         QString friendlyName, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), component_(std::move(component)),
      friendlyName_(std::move(friendlyName)) {}

// The service reads these four by position: component, action, then the display text of each. The
// action's name serves as its own display text, and comes back in the signals.
QStringList KGlobalAccelBackend::actionId(const QString& name) const {
    return {component_, name, friendlyName_, name};
}

bool KGlobalAccelBackend::bind(const QString& name, const QKeySequence& keys) {
    QDBusMessage doRegister = QDBusMessage::createMethodCall(
        serviceName, acceleratorPath, acceleratorInterface, QStringLiteral("doRegister"));
    // The action has to be known to the service before keys are set on it, and both calls must
    // carry the same id.
    doRegister << actionId(name);
    bus_.call(doRegister, QDBus::Block, callTimeout);

    QDBusMessage setShortcut = QDBusMessage::createMethodCall(
        serviceName, acceleratorPath, acceleratorInterface, QStringLiteral("setShortcut"));
    const QList<int> wanted = combinedKeys(keys);
    setShortcut << actionId(name) << QVariant::fromValue(wanted) << (setPresent | noAutoloading);
    const QDBusReply<QList<int>> given = bus_.call(setShortcut, QDBus::Block, callTimeout);
    // Done after the registration, which introduces the component to the service, and before the
    // result is judged, so that a refused first shortcut does not put off listening for the
    // others.
    listenToComponent();
    // An error or a timeout counts as a refusal.
    if (!given.isValid())
        return false;
    // The service leaves out keys another program holds.
    return given.value() == wanted;
}

void KGlobalAccelBackend::unbind(const QString& name) {
    QDBusMessage setShortcut = QDBusMessage::createMethodCall(
        serviceName, acceleratorPath, acceleratorInterface, QStringLiteral("setShortcut"));
    // An empty key list takes the keys away but leaves the action registered.
    setShortcut << actionId(name) << QVariant::fromValue(QList<int>())
                << (setPresent | noAutoloading);
    bus_.call(setShortcut, QDBus::Block, callTimeout);
}

QString KGlobalAccelBackend::describe() const {
    return QStringLiteral("Global shortcuts: the desktop's accelerator service");
}

void KGlobalAccelBackend::listenToComponent() {
    // Once subscribed, later binds skip these round trips. When the component's path cannot be
    // had, the flag stays false and the next bind() tries again.
    if (listening_)
        return;
    QDBusMessage getComponent = QDBusMessage::createMethodCall(
        serviceName, acceleratorPath, acceleratorInterface, QStringLiteral("getComponent"));
    getComponent << component_;
    const QDBusReply<QDBusObjectPath> path = bus_.call(getComponent, QDBus::Block, callTimeout);
    if (!path.isValid())
        return;
    const QString componentPath = path.value().path();
    listening_ = bus_.connect(serviceName, componentPath, componentInterface,
                              QStringLiteral("globalShortcutPressed"), this,
                              SLOT(shortcutPressed(QString, QString, qlonglong)));
    // Older services announce presses only.
    QDBusMessage introspect = QDBusMessage::createMethodCall(
        serviceName, componentPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect"));
    const QDBusReply<QString> description = bus_.call(introspect, QDBus::Block, callTimeout);
    // Release is used only if the service describes that signal and the connection to it succeeds;
    // otherwise presses keep acting.
    actsOnRelease_ = description.isValid() &&
                     description.value().contains(QLatin1String("globalShortcutReleased")) &&
                     bus_.connect(serviceName, componentPath, componentInterface,
                                  QStringLiteral("globalShortcutReleased"), this,
                                  SLOT(shortcutReleased(QString, QString, qlonglong)));
}

void KGlobalAccelBackend::shortcutPressed(const QString& component, const QString& action,
                                          qlonglong) {
    // The handler may not be set yet, and calling an empty std::function would throw.
    if (!actsOnRelease_ && component == component_ && onActivated)
        onActivated(action);
}

void KGlobalAccelBackend::shortcutReleased(const QString& component, const QString& action,
                                           qlonglong) {
    if (actsOnRelease_ && component == component_ && onActivated)
        onActivated(action);
}

} // namespace orvo::platform
