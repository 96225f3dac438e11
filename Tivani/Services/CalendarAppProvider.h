#pragma once

#include "Tivani/Services/CalendarApp.h"

#include "RoridoDizi/Events/DateProviding.h"
#include "RoridoDizi/Events/EventModel.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace orvo::app {

class WorkspaceServiceProviding;

// Opens an event or a reminder where the user chose: in this application's agenda window at
// the item's day, or, for events with Notion Calendar chosen and installed, in Notion
// Calendar at its day and then at the event. Main thread only.
class CalendarAppProvider {
public:
    using Wait = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;

    struct Collaborators {
        std::shared_ptr<const core::DateProviding> dateProvider;
        // Waits on the monotonic clock; failures are ignored by the caller.
        Wait wait;
        // The agenda window at the day of this instant.
        std::function<void(platform::Date)> showAgendaAt;
        std::function<void()> closePopovers;
        QString reference;
    };

    explicit CalendarAppProvider(Collaborators collaborators);

    QCoro::Task<void> open(core::EventModel event, CalendarApp preferring,
                           WorkspaceServiceProviding& workspace) const;

private:
    Collaborators collaborators_;
};

} // namespace orvo::app
