/*
 * Picks one source for the screen's lock state at construction and then follows it through D-Bus
 * signals. Each connect step asks for the current state, subscribes to changes and records the
 * source; the first step to return true ends the search, so at most one source feeds the monitor.
 * Both slots lead to `setLocked`, which turns repeated reports into a single `lockedChanged`. The
 * search is not repeated later.
 */
#include "Tivani/Services/ScreenLockMonitor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLoggingCategory>

namespace orvo::app {
namespace {

Q_LOGGING_CATEGORY(screenLog, "com.mavelin.orvo.agenda.screen")

constexpr int queryTimeoutMilliseconds = 1000;

// Asks the bus whether somebody holds the name now, which does not start the service. A missing
// connection or a failed query counts as no owner, so the caller moves on to its next choice.
bool hasOwner(const QDBusConnection& bus, const QString& service) {
    if (!bus.isConnected() || !bus.interface())
        return false;
    const auto reply = bus.interface()->isServiceRegistered(service);
    return reply.isValid() && reply.value();
}

} // namespace

ScreenLockMonitor::ScreenLockMonitor(QDBusConnection systemBus, QDBusConnection sessionBus,
                                     QString sessionPath, QObject* parent)
    : QObject(parent), systemBus_(std::move(systemBus)), sessionBus_(std::move(sessionBus)),
      sessionPath_(std::move(sessionPath)) {
    // The order is the preference: logind first, then the freedesktop screen saver, then GNOME's.
    if (connectLogind())
        return;
    if (connectScreenSaver(freedesktopService, freedesktopPath, Source::freedesktopScreenSaver))
        return;
    if (connectScreenSaver(gnomeService, gnomePath, Source::gnomeScreenSaver))
        return;
    qCInfo(screenLog)
        << "no session manager or screen saver on the bus: the screen counts as unlocked";
}

bool ScreenLockMonitor::connectLogind() {
    if (!hasOwner(systemBus_, logindService))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        logindService, sessionPath_, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << logindSessionInterface << QStringLiteral("LockedHint");
    // Blocks the constructor for at most 1000 ms. A time-out comes back as an error message, which
    // the next test treats like a refusal.
    const QDBusMessage answer = systemBus_.call(get, QDBus::Block, queryTimeoutMilliseconds);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return false;
    // Properties.Get wraps its result in a variant, hence the unwrapping. The field is set
    // directly, not through `setLocked`, because nobody can be connected to the signal during
    // construction.
    locked_ = answer.arguments().constFirst().value<QDBusVariant>().variant().toBool();
    // Naming the service makes the bus library drop the signal from any other sender.
    systemBus_.connect(logindService, sessionPath_,
                       QStringLiteral("org.freedesktop.DBus.Properties"),
                       QStringLiteral("PropertiesChanged"), this,
                       SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    source_ = Source::logind;
    return true;
}

bool ScreenLockMonitor::connectScreenSaver(const QString& service, const QString& path,
                                           Source source) {
    if (!hasOwner(sessionBus_, service))
        return false;
    const QDBusMessage answer = sessionBus_.call(
        QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetActive")),
        QDBus::Block, queryTimeoutMilliseconds);
    // Unlike logind, a screen saver that owns its name but gives no usable answer is still
    // accepted: `locked_` stays false until the first ActiveChanged.
    if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty())
        locked_ = answer.arguments().constFirst().toBool();
    sessionBus_.connect(service, path, service, QStringLiteral("ActiveChanged"), this,
                        SLOT(screenSaverActiveChanged(bool)));
    source_ = source;
    return true;
}

void ScreenLockMonitor::sessionPropertiesChanged(const QString& interface,
                                                 const QVariantMap& changed, const QStringList&) {
    // PropertiesChanged names the interface in its first argument, and one object may report for
    // several.
    if (interface != logindSessionInterface)
        return;
    // The map holds just the properties that changed, so a missing LockedHint means no news, not
    // an unlocked screen.
    const auto hint = changed.constFind(QStringLiteral("LockedHint"));
    if (hint != changed.constEnd())
        setLocked(hint->toBool());
}

void ScreenLockMonitor::screenSaverActiveChanged(bool active) {
    setLocked(active);
}

void ScreenLockMonitor::setLocked(bool locked) {
    if (locked_ == locked)
        return;
    locked_ = locked;
    qCDebug(screenLog) << (locked ? "screen locked" : "screen unlocked");
    Q_EMIT lockedChanged(locked);
}

} // namespace orvo::app
