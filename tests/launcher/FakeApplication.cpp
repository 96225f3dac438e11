// Stands in for the application in the launcher's tests, installed as "orvo-calendar" in a
// temporary folder. Like the application it keeps one copy per session bus: it takes the
// application's name, or ends at once when another copy holds it. ORVO_TEST_APPLICATION=crash
// makes it die by a signal before doing anything.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <csignal>

namespace {

// What the test asks of the running copy over the bus, at the object path "/".
class TestControl final : public QObject {
    Q_OBJECT

public Q_SLOTS:
    QStringList Arguments() const { return QCoreApplication::arguments(); }
    void Quit() { QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit); }
};

} // namespace

int main(int argc, char* argv[]) {
    if (qgetenv("ORVO_TEST_APPLICATION") == "crash")
        std::raise(SIGKILL);
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    TestControl control;
    if (!bus.registerObject(QStringLiteral("/"), &control, QDBusConnection::ExportAllSlots))
        return 2;
    if (!bus.registerService(QStringLiteral("com.mavelin.orvo.agenda")))
        return 0;
    // A test that failed half-way leaves no copy behind for long.
    QTimer::singleShot(std::chrono::minutes(1), &application, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

#include "FakeApplication.moc"
