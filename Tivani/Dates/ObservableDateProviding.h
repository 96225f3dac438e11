#pragma once

#include "RoridoDizi/Events/DateProviding.h"

#include "platform/foundation/Calendar.h"
#include "platform/rx/Observable.h"

namespace orvo::app {

// A date provider whose calendar can change while the application runs: screens that draw
// grids, titles or today markers follow `calendarUpdated` and redraw.
class ObservableDateProviding : public core::DateProviding {
public:
    // The calendar after each change; a subscriber hears only of changes made after it
    // subscribed.
    virtual platform::rx::Observable<platform::Calendar> calendarUpdated() const = 0;
};

} // namespace orvo::app
