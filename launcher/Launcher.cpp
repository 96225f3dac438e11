/*
 * Starts the calendar application, or finds it already running, and emits finished() once it has
 * ended: status 0 after its end, 1 when there is no session bus, no program or no started process.
 * start() waits for the release of the application's bus name if that is owned, and otherwise
 * launches a copy and waits for its process. stage_ decides which notice counts, since each
 * handler returns at once in any other stage. The wait can pass from the process to the name,
 * never back.
 */
#include "launcher/Launcher.h"

#include "launcher/LauncherTarget.h"
#include "launcher/ProcessEndWatcher.h"
#include "launcher/ProcessStarter.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>

namespace orvo::launcher {
namespace {

Q_LOGGING_CATEGORY(launcherLog, "com.mavelin.orvo.agenda.launcher")

void logInfo(const QString& line) {
    qCInfo(launcherLog).noquote() << line;
}

} // namespace

Launcher::Launcher(QString programFolder, QDBusConnection bus,
                   std::shared_ptr<ProcessStarter> starter, QObject* parent)
    : QObject(parent), programFolder_(std::move(programFolder)), bus_(std::move(bus)),
      starter_(std::move(starter)) {}

Launcher::~Launcher() = default;

void Launcher::start() {
    // One run per object: a later call does nothing, even after finished().
    if (stage_ != Stage::notStarted)
        return;
    // The later uses of bus_.interface() go unchecked and rely on this test.
    if (!bus_.isConnected() || bus_.interface() == nullptr) {
        qCWarning(launcherLog).noquote()
            << QStringLiteral("No session bus: Orvo Calendar cannot be found or watched.");
        finish(1);
        return;
    }
    // Watching comes before asking, so that a release between the two is not missed.
    nameWatcher_ = new QDBusServiceWatcher(QLatin1String(applicationBusName), bus_,
                                           QDBusServiceWatcher::WatchForUnregistration, this);
    // This stays connected during a process wait too, where nameReleased() drops the notice by its
    // stage check.
    connect(nameWatcher_, &QDBusServiceWatcher::serviceUnregistered, this, &Launcher::nameReleased);
    if (bus_.interface()->isServiceRegistered(QLatin1String(applicationBusName))) {
        logInfo(QStringLiteral("Orvo Calendar is already running."));
        logInfo(QStringLiteral("Waiting for termination..."));
        stage_ = Stage::waitingForName;
        return;
    }
    launch();
}

void Launcher::launch() {
    const std::optional<QString> program = LauncherTarget::hostApp(programFolder_);
    if (!program) {
        qCCritical(launcherLog).noquote()
            << QStringLiteral("Invalid URL: Orvo Calendar could not be found.");
        finish(1);
        return;
    }
    logInfo(QStringLiteral("Relaunching Orvo Calendar from: ") + *program);
    const std::optional<qint64> processId =
        starter_->startDetached(*program, {QStringLiteral("--login")});
    if (!processId) {
        finish(1);
        return;
    }
    logInfo(QStringLiteral("Waiting for termination..."));
    waitForProcess(*processId);
}

void Launcher::waitForProcess(qint64 processId) {
    stage_ = Stage::waitingForProcess;
    // Kept for processEnded(), which compares it with the process that owns the bus name.
    startedProcessId_ = processId;
    processWatcher_ = new ProcessEndWatcher(processId, this);
    connect(processWatcher_, &ProcessEndWatcher::ended, this, &Launcher::processEnded);
}

void Launcher::processEnded() {
    if (stage_ != Stage::waitingForProcess)
        return;
    // The watcher is still emitting ended() here, so its deletion is left to the event loop.
    processWatcher_->deleteLater();
    processWatcher_ = nullptr;
    // The copy started here handed over to one that already ran: that one is watched now.
    if (isNameOwnedByOtherThan(startedProcessId_)) {
        stage_ = Stage::waitingForName;
        return;
    }
    logInfo(QStringLiteral("Orvo Calendar has terminated."));
    finish(0);
}

void Launcher::nameReleased() {
    if (stage_ != Stage::waitingForName)
        return;
    // A notice queued before a new owner took the name says nothing about that owner.
    if (bus_.interface()->isServiceRegistered(QLatin1String(applicationBusName)))
        return;
    logInfo(QStringLiteral("Orvo Calendar has terminated."));
    finish(0);
}

// The bus may still list the ended process as owner for a moment after its end; that owner
// does not count.
bool Launcher::isNameOwnedByOtherThan(qint64 processId) const {
    // A name without an owner gives an error reply, hence false. With 4200 started, owner 3100
    // gives true and owner 4200 false.
    const QDBusReply<uint> owner = bus_.interface()->servicePid(QLatin1String(applicationBusName));
    return owner.isValid() && static_cast<qint64>(owner.value()) != processId;
}

void Launcher::finish(int exitStatus) {
    // Set before the signal, so that a slot calling back into start() finds the run over.
    stage_ = Stage::finished;
    Q_EMIT finished(exitStatus);
}

} // namespace orvo::launcher
