/*
 * Sends the agenda link to the application when its service is registered on the session's
 * connection, and otherwise starts the sibling program with that link as its only argument. A call
 * that cannot be sent also falls through to the program.
 */
#include "widget/AgendaOpener.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QProcess>
#include <QVariantMap>

namespace orvo::widget {

AgendaOpener::AgendaOpener(QDBusConnection connection, QString siblingProgram, Start start)
    : connection_(std::move(connection)), sibling_(std::move(siblingProgram)),
      start_(std::move(start)) {}

bool AgendaOpener::openAgenda() const {
    if (connection_.isConnected() && connection_.interface() &&
        connection_.interface()->isServiceRegistered(applicationService).value()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            applicationService, applicationPath, QStringLiteral("org.freedesktop.Application"),
            QStringLiteral("Open"));
        call << QStringList{agendaLink} << QVariantMap{};
        // The application may quit after the registration check; with auto-start off, the bus does
        // not launch it just to deliver this call.
        call.setAutoStartService(false);
        // The send does not wait for a reply, so success here means the message was queued.
        if (connection_.send(call))
            return true;
    }
    if (sibling_.isEmpty() || !QDir::isAbsolutePath(sibling_))
        return false;
    return start_(sibling_, {agendaLink});
}

QString AgendaOpener::siblingApplication() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orvo-calendar"));
}

AgendaOpener::Start AgendaOpener::detached() {
    return [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

} // namespace orvo::widget
