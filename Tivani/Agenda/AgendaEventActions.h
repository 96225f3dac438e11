#pragma once

#include "RoridoDizi/Events/EventDeletionScope.h"
#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Events/EventStatus.h"
#include "platform/foundation/Calendar.h"

#include <QWidget>

#include <functional>

namespace orvo::app {

// What the event details card of the agenda window may do with the window: read its
// calendar, answer, delete, and hand the event to the editor. The window's model is the one
// implementation; the card knows nothing else of it.
class AgendaEventActions {
public:
    virtual ~AgendaEventActions() = default;

    virtual const platform::Calendar& calendar() const = 0;
    virtual void respond(const core::EventModel& event, core::EventStatus status) = 0;
    virtual void remove(const core::EventModel& event, core::EventDeletionScope scope) = 0;
    virtual void openEditor(const core::EventModel& event) = 0;
    virtual void openDuplicate(const core::EventModel& event) = 0;
};

// Makes the details card of an event for a popover of the agenda window; `close` dismisses
// that popover. Installed by whoever builds the card; without one a click shows nothing.
using AgendaEventCardFactory = std::function<QWidget*(
    const core::EventModel& event, AgendaEventActions& actions, std::function<void()> close)>;

} // namespace orvo::app
