#pragma once

#include "Tivani/ReminderEditor/ReminderEditorView.h"
#include "Tivani/Windows/HostingViewModelController.h"

#include "platform/foundation/Date.h"
#include "platform/rx/Scheduler.h"

namespace orvo::app {

class CalendarServiceProviding;

// The new-reminder window: the page over its model in a hosting window that keeps its size,
// has no title and asks the model before it closes. It goes away once the model lets it close.
class ReminderEditorWindow {
public:
    using Controller = HostingViewModelController<ReminderEditorView>;

    ReminderEditorWindow() = delete;

    // Shows a new window application-modal and returns it at once; it deletes itself when
    // closed. Answers arrive on `scheduler` (the main thread's when none is given).
    static Controller* open(platform::Date due, CalendarServiceProviding& calendarService,
                            platform::rx::ImmediateSchedulerPtr scheduler = nullptr);
};

} // namespace orvo::app
