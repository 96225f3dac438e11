/*
 * Keeps the launcher's unit file and the running systemd manager in step. Each change goes to the
 * disk first and then to the manager, through coroutines that own copies of the manager pointer
 * and the unit name. The register and unregister calls return without waiting and log a manager's
 * failure; `unregisterAsync` lets its caller await the result.
 */
#include "Tivani/Services/SystemdLaunchAgent.h"

#include "platform/foundation/Error.h"

#include <QLoggingCategory>

namespace orvo::app {
namespace {

Q_LOGGING_CATEGORY(launchAgentLog, "com.mavelin.orvo.agenda.launch.agent")

using Manager = std::shared_ptr<platform::SystemdUserManager>;

// Runs on its own; the agent may be gone before the manager answers.
QCoro::Task<void> startInSession(Manager manager, QString unitName) {
    try {
        // The manager must read the new unit file before it can start the unit.
        co_await manager->reload();
        co_await manager->startUnit(unitName);
    } catch (const Error& error) {
        qCInfo(launchAgentLog) << "The launcher was registered for later sessions only:"
                               << error.what();
    }
}

QCoro::Task<void> stopInSession(Manager manager, QString unitName) {
    // When the stop throws, the reload is skipped and the error goes to the awaiting caller.
    co_await manager->stopUnit(unitName);
    co_await manager->reload();
}

QCoro::Task<void> stopInSessionLogged(Manager manager, QString unitName) {
    // Nobody awaits this task, so an Error has to end here, in the log.
    try {
        co_await stopInSession(std::move(manager), std::move(unitName));
    } catch (const Error& error) {
        qCInfo(launchAgentLog) << "The running launcher was not stopped:" << error.what();
    }
}

} // namespace

SystemdLaunchAgent::SystemdLaunchAgent(platform::SystemdUserUnit unit, Manager manager)
    : unit_(std::move(unit)), manager_(std::move(manager)) {}

bool SystemdLaunchAgent::isEnabled() const {
    return unit_.isEnabled();
}

void SystemdLaunchAgent::registerService() {
    unit_.install();
    startInSession(manager_, unit_.unitName());
}

void SystemdLaunchAgent::unregisterService() {
    unit_.remove();
    stopInSessionLogged(manager_, unit_.unitName());
}

QCoro::Task<void> SystemdLaunchAgent::unregisterAsync() {
    unit_.remove();
    co_await stopInSession(manager_, unit_.unitName());
}

} // namespace orvo::app
