/*
 * Sets up the two startup registrations and quits the application in a fixed order. terminate()
 * starts a coroutine that awaits the launch agent's withdrawal and then calls the terminator,
 * whether the withdrawal succeeded or threw a standard exception. Quitting leaves the login item
 * as it is.
 */
#include "Tivani/Services/LaunchServiceProvider.h"

#include "Tivani/BuildConfig.h"
#include "Tivani/Services/AutostartLoginItem.h"
#include "Tivani/Services/SystemdLaunchAgent.h"
#include "platform/async/AsyncConventions.h"
#include "platform/launch/StartupFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

namespace orvo::app {
namespace {

Q_LOGGING_CATEGORY(launchLog, "com.mavelin.orvo.agenda.launch")

QCoro::Task<void> quit(std::shared_ptr<LaunchService> launchAgent,
                       LaunchServiceProvider::Terminator terminator) {
    // The agent and the terminator are parameters taken by value, so they live in the coroutine
    // and stay valid if the provider is destroyed during the wait.
    try {
        co_await launchAgent->unregisterAsync();
    } catch (const std::exception& error) {
        // Quitting goes on: most often the agent was simply not registered.
        qCInfo(launchLog) << "Withdrawing the launch agent failed:" << error.what();
    }
    // Placed after the try block so that a failed withdrawal still ends in quitting.
    terminator();
}

} // namespace

LaunchServiceProvider::LaunchServiceProvider(std::shared_ptr<LaunchService> loginItem,
                                             std::shared_ptr<LaunchService> launchAgent,
                                             Terminator terminator)
    : loginItem_(std::move(loginItem)), launchAgent_(std::move(launchAgent)),
      terminator_(std::move(terminator)) {
    // Calling an empty std::function throws, so the default is filled in here and quit() can call
    // it unchecked.
    if (!terminator_)
        terminator_ = [] { QCoreApplication::quit(); };
}

QString LaunchServiceProvider::launchAgentUnitName() {
    QString name = QLatin1String(launchAgentPlistName);
    // chop() removes six characters without looking at them, so launchAgentPlistName must keep its
    // ".plist" ending.
    name.chop(static_cast<qsizetype>(qstrlen(".plist")));
    return name + QStringLiteral(".service");
}

std::shared_ptr<LaunchServiceProvider> LaunchServiceProvider::make() {
    const QString configHome = platform::xdgConfigHome();
    // Qt knows this path only once the QCoreApplication object exists, so make() must be called
    // after that.
    const QString programFolder = QCoreApplication::applicationDirPath();
    auto loginItem = std::make_shared<AutostartLoginItem>(platform::AutostartEntry(
        configHome, {BuildConfig::bundleIdentifier(), QStringLiteral("Orvo Calendar"),
                     BuildConfig::bundleIdentifier(), QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--login")}}));
    auto launchAgent = std::make_shared<SystemdLaunchAgent>(
        platform::SystemdUserUnit(
            configHome, {launchAgentUnitName(), QStringLiteral("Orvo Calendar launcher"),
                         QDir(programFolder).filePath(QLatin1String(launcherProgramName))}),
        std::make_shared<platform::DBusSystemdUserManager>());
    return std::make_shared<LaunchServiceProvider>(std::move(loginItem), std::move(launchAgent));
}

void LaunchServiceProvider::terminate() {
    platform::assertMainThread();
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on
    // without its Task object.
    quit(launchAgent_, terminator_);
}

} // namespace orvo::app
