#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orvo::test {

// What a test that lets the bus start programs gives it.
struct PrivateBusActivation {
    // The folder of D-Bus service files the bus reads.
    QString serviceFolder;
    // The environment of the programs it starts.
    QProcessEnvironment environment;
};

// A D-Bus daemon of the test's own, with no service files unless the test names a folder of
// them, so nothing is started behind the test's back and neither the user's session bus nor
// other tests running in parallel are reached. Each connection made through it is a separate
// peer on that bus.
class PrivateBus {
public:
    PrivateBus();
    explicit PrivateBus(const PrivateBusActivation& activation);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // False when no dbus-daemon could be started.
    bool isRunning() const { return !address_.isEmpty(); }
    // The bus's address, for programs and libraries that connect on their own.
    const QByteArray& address() const { return address_; }
    // A new peer on the bus; its name is this process's handle for it.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QByteArray address_;
    QStringList connections_;
};

} // namespace orvo::test
