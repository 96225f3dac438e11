/*
 * Chooses between the agenda window and the external calendar, and sends the latter the day link
 * before the event link. A one-second wait separates the two when the event is far from now.
 */
#include "Tivani/Services/CalendarAppProvider.h"

#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/Services/CalendarAppLinks.h"

namespace orvo::app {

CalendarAppProvider::CalendarAppProvider(Collaborators collaborators)
    : collaborators_(std::move(collaborators)) {}

QCoro::Task<void> CalendarAppProvider::open(core::EventModel event, CalendarApp preferring,
                                            WorkspaceServiceProviding& workspace) const {
    // The collaborators are copied: the provider may be gone when the wait ends.
    const Collaborators c = collaborators_;
    // Any condition that fails leads to the agenda window, so a reminder goes there whatever the
    // preference.
    const bool notion = preferring == CalendarApp::notion && event.type.isEvent() &&
                        workspace.supports(QStringLiteral("cron:"));
    if (!notion) {
        if (c.showAgendaAt)
            c.showAgendaAt(event.start);
        co_return;
    }
    const platform::TimeZone zone = c.dateProvider->calendar().timeZone();
    if (c.closePopovers)
        c.closePopovers();
    workspace.openLink(CalendarAppLinks::dayURL(event.start, zone, platform::Date::now()));
    if (CalendarAppLinks::isFarAway(event.start, c.dateProvider->now()) && c.wait) {
        try {
            QCoro::Task<void> waiting = c.wait(std::chrono::seconds(1));
            co_await std::move(waiting);
        } catch (const std::exception&) {
            // A wait that ends early still opens the event.
        }
    }
    // `workspace` is a reference used again after the wait, so it must outlive the task. Without
    // an event link, the day already opened is the result.
    if (const auto link = CalendarAppLinks::eventURL(event, zone, c.reference))
        workspace.openLink(*link);
}

} // namespace orvo::app
