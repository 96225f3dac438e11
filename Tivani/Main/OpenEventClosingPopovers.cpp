/*
 * Replaces a set event-opening action with one that closes the popovers and then calls the
 * original; an unset action gets no wrapper.
 */
#include "Tivani/Main/OpenEventClosingPopovers.h"

#include "Tivani/Popover/Popover.h"

namespace orvo::app {

EventDetailsServices openEventClosingPopovers(EventDetailsServices services) {
    auto open = std::move(services.actions.openEvent);
    if (!open)
        return services;
    services.actions.openEvent = [open = std::move(open)](const core::EventModel& event) {
        Popover::closeAll();
        open(event);
    };
    return services;
}

} // namespace orvo::app
