/*
 * Turns calendar actions into calls on the class's virtual operations, which do the actual
 * showing, closing and launching.
 */
#include "Tivani/CalendarService/WorkspaceServiceProviding.h"

#include "Tivani/BuildConfig.h"

namespace orvo::app {

AgendaMode WorkspaceServiceProviding::agendaMode(CalendarViewMode mode) {
    // Both enumerations name their shared modes alike.
    return agendaModeFromRaw(rawValue(mode)).value_or(AgendaMode::month);
}

void WorkspaceServiceProviding::open(platform::Date date, CalendarViewMode mode) {
    showAgendaWindow(date, agendaMode(mode));
}

bool WorkspaceServiceProviding::openReminders() {
    const std::optional<QString> application = applicationForType(remindersContentType);
    const QString ours = BuildConfig::bundleIdentifier() + QStringLiteral(".desktop");
    // Decided before anything closes, so a refusal leaves the popovers up. Without the comparison
    // with our own entry, this application could launch itself.
    if (!application || *application == ours || runsInTerminal(*application))
        return false;
    closePopovers();
    return launch(*application);
}

} // namespace orvo::app
