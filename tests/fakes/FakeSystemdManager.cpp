/*
 * Exports a manager object whose slots write each call to a log and then either answer or send a
 * D-Bus error. No unit is really started or stopped, and the job paths returned are fixed strings
 * with no object exported behind them.
 */
#include "tests/fakes/FakeSystemdManager.h"

namespace orvo::test {
namespace {

const QString kPath = QStringLiteral("/org/freedesktop/systemd1");

} // namespace

FakeSystemdManager::FakeSystemdManager(QDBusConnection connection)
    : connection_(std::move(connection)) {
    registered_ = connection_.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
                  connection_.registerService(QStringLiteral("org.freedesktop.systemd1"));
}

FakeSystemdManager::~FakeSystemdManager() {
    connection_.unregisterService(QStringLiteral("org.freedesktop.systemd1"));
    connection_.unregisterObject(kPath);
}

// Sends the error for the D-Bus call in progress, if refusing. The slots may ignore the result and
// return as usual, because Qt D-Bus discards a slot's return value after an error reply.
bool FakeSystemdManager::refused() {
    if (refusing_)
        sendErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"),
                       QStringLiteral("no unit"));
    return refusing_;
}

void FakeSystemdManager::Reload() {
    calls_.append(QStringLiteral("Reload"));
    refused();
}

QDBusObjectPath FakeSystemdManager::StartUnit(const QString& name, const QString& mode) {
    // Logged before the refusal, so refused calls appear too. Name "a.service" with mode "replace"
    // gives "StartUnit a.service replace".
    calls_.append(QStringLiteral("StartUnit ") + name + u' ' + mode);
    refused();
    return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/1"));
}

QDBusObjectPath FakeSystemdManager::StopUnit(const QString& name, const QString& mode) {
    calls_.append(QStringLiteral("StopUnit ") + name + u' ' + mode);
    refused();
    return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/2"));
}

} // namespace orvo::test
