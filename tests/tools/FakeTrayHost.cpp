// A stand-in for a desktop panel's tray on the session bus, for trying the application where no
// panel runs (a virtual X server): it takes the tray's watcher name, and once the first item
// registers it clicks it (Activate) at the given point, as a panel does on a left click.
// Usage: orvo-fake-tray [seconds before the click, default 2]
#include "tests/fakes/FakeStatusNotifierWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTextStream>
#include <QTimer>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool ok = false;
    const int seconds = arguments.size() > 1 ? arguments.at(1).toInt(&ok) : 2;
    const int delay = (ok ? seconds : 2) * 1000;
    QDBusConnection bus = QDBusConnection::sessionBus();
    orvo::test::FakeStatusNotifierWatcher watcher(bus);
    QTextStream out(stdout);
    if (!watcher.isRegistered()) {
        out << "fake tray: the watcher's name is taken\n";
        return 1;
    }
    QObject::connect(&watcher, &orvo::test::FakeStatusNotifierWatcher::StatusNotifierItemRegistered,
                     &application, [&](const QString& service) {
                         out << "fake tray: item registered: " << service << '\n';
                         out.flush();
                         QTimer::singleShot(delay, &application, [&, service] {
                             const QString name = service.section(u'/', 0, 0);
                             QDBusMessage activate = QDBusMessage::createMethodCall(
                                 name, QStringLiteral("/StatusNotifierItem"),
                                 QStringLiteral("org.kde.StatusNotifierItem"),
                                 QStringLiteral("Activate"));
                             activate << 960 << 12;
                             bus.call(activate, QDBus::NoBlock);
                             out << "fake tray: clicked " << name << '\n';
                             out.flush();
                         });
                     });
    return QCoreApplication::exec();
}
