/*
 * Writes a bus configuration into a temporary folder, starts dbus-daemon with it and takes the
 * address from the first line the daemon prints. Each early return leaves the address empty, which
 * is how isRunning() learns of the failure. Connections made later are remembered by name, so that
 * the destructor can close them before it kills the daemon.
 */
#include "tests/fakes/PrivateBus.h"

#include <QFile>
#include <QStandardPaths>

namespace orvo::test {

PrivateBus::PrivateBus() : PrivateBus(PrivateBusActivation{}) {}

PrivateBus::PrivateBus(const PrivateBusActivation& activation) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty() || !folder_.isValid())
        return;
    const QString config = folder_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray serviceFolder;
    // The path is escaped because it becomes XML text.
    if (!activation.serviceFolder.isEmpty())
        serviceFolder =
            "<servicedir>" + activation.serviceFolder.toHtmlEscaped().toUtf8() + "</servicedir>";
    file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:dir=" +
               folder_.path().toUtf8() +
               "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy>" +
               serviceFolder + "</busconfig>\n");
    // Closing flushes the text to disk before the daemon reads it.
    file.close();
    // The programs the bus starts inherit its environment.
    if (!activation.environment.isEmpty())
        daemon_.setProcessEnvironment(activation.environment);
    // Without forking the daemon stays this QProcess's child, so kill() reaches it. Descriptor 1
    // is its standard output, read below.
    daemon_.start(program, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                            QStringLiteral("--print-address=1")});
    // Each wait lasts at most five seconds.
    if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
        address_ = daemon_.readLine().trimmed();
}

PrivateBus::~PrivateBus() {
    for (const QString& name : connections_)
        QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished(5000);
}

QDBusConnection PrivateBus::connect(const QString& name) {
    connections_.append(name);
    return QDBusConnection::connectToBus(QString::fromUtf8(address_), name);
}

} // namespace orvo::test
