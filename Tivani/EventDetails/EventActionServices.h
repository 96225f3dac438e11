#pragma once

#include "RoridoDizi/Events/DateProviding.h"
#include "RoridoDizi/Events/EventModel.h"

#include <functional>
#include <memory>

namespace orvo::app {

class CalendarServiceProviding;
class ContextMenuAlerting;
class EventDeletionConfirming;
class LocalStorageProvider;
class WorkspaceServiceProviding;

// What an event's menus and details act through. The owner (a row, the next-event item)
// hands the same services to every model it makes; all outlive the models.
struct EventActionServices {
    std::shared_ptr<const core::DateProviding> dateProvider;
    CalendarServiceProviding* calendarService = nullptr;
    WorkspaceServiceProviding* workspace = nullptr;
    // The browser chosen per calendar; none: the desktop's default browser.
    const LocalStorageProvider* preferences = nullptr;
    // Shows the event in the calendar application the user chose.
    std::function<void(const core::EventModel&)> openEvent;
    // None: the system's own message boxes.
    std::shared_ptr<ContextMenuAlerting> alert;
    std::shared_ptr<EventDeletionConfirming> deletionConfirmation;
};

} // namespace orvo::app
