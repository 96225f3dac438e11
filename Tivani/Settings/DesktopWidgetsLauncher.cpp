#include "Tivani/Settings/DesktopWidgetsLauncher.h"

#include "RoridoDizi/Snapshot/WidgetReloadBus.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QLoggingCategory>
#include <QProcess>
#include <QVariantList>
#include <QVariantMap>

namespace orvo::app {

namespace {
Q_LOGGING_CATEGORY(widgetsLog, "orvo.settings.widgets")

// StartServiceByName's answers besides an error.
constexpr unsigned alreadyRunning = 2;

// The bus knows no program for the name, or could not run the one its service file names.
bool cannotBeActivated(const QDBusError& error) {
    return error.type() == QDBusError::ServiceUnknown ||
           error.name().startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
}

template <typename Handle> void whenAnswered(const QDBusPendingCall& call, Handle handle) {
    // Its own: deletes itself once the bus answered; nobody else waits for it.
    auto* watcher = new QDBusPendingCallWatcher(call);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [handle = std::move(handle)](QDBusPendingCallWatcher* finished) {
                         handle(finished->reply());
                         finished->deleteLater();
                     });
}

void startDirectly(const QString& program, const DesktopWidgetsLauncher::Start& start) {
    if (!QDir::isAbsolutePath(program) || !start(program))
        qCWarning(widgetsLog) << "the desktop widgets could not be started:" << program;
}

// The running copy shows its gallery. A copy that quit in between is not started again: the
// user presses Show once more.
void askRunningCopy(QDBusConnection bus) {
    QDBusMessage activate = QDBusMessage::createMethodCall(
        core::WidgetReloadBus::service, core::WidgetReloadBus::path,
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    activate << QVariantMap{};
    activate.setAutoStartService(false);
    whenAnswered(bus.asyncCall(activate), [](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage)
            qCWarning(widgetsLog) << "the desktop widgets did not answer:" << reply.errorName();
    });
}

QDBusPendingCall busDaemonCall(QDBusConnection bus, const QString& method,
                               const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    return bus.asyncCall(call);
}

// A program the bus starts shows its gallery as it starts; only one that took the name in
// between is asked to.
void startByName(QDBusConnection bus, const QString& program,
                 const DesktopWidgetsLauncher::Start& start) {
    whenAnswered(busDaemonCall(bus, QStringLiteral("StartServiceByName"),
                               {core::WidgetReloadBus::service, 0u}),
                 [bus, program, start](const QDBusMessage& reply) {
                     if (reply.type() != QDBusMessage::ErrorMessage) {
                         if (reply.arguments().value(0).toUInt() == alreadyRunning)
                             askRunningCopy(bus);
                         return;
                     }
                     const QDBusError error(reply);
                     if (cannotBeActivated(error))
                         startDirectly(program, start);
                     else
                         qCWarning(widgetsLog)
                             << "the desktop widgets could not be started:" << error.name();
                 });
}

} // namespace

void DesktopWidgetsLauncher::activate(QDBusConnection bus, QString program, Start start) {
    if (!bus.isConnected()) {
        startDirectly(program, start);
        return;
    }
    // The bus answers StartServiceByName for a name no service file names with an error, even
    // while a program owns the name: the owner is looked for first.
    whenAnswered(
        busDaemonCall(bus, QStringLiteral("NameHasOwner"), {core::WidgetReloadBus::service}),
        [bus, program = std::move(program), start = std::move(start)](const QDBusMessage& reply) {
            if (reply.type() != QDBusMessage::ErrorMessage && reply.arguments().value(0).toBool())
                askRunningCopy(bus);
            else
                startByName(bus, program, start);
        });
}

QString DesktopWidgetsLauncher::siblingProgram() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("orvo-agenda-widget"));
}

DesktopWidgetsLauncher::Start DesktopWidgetsLauncher::detached() {
    return [](const QString& program) { return QProcess::startDetached(program, {}); };
}

} // namespace orvo::app
