#pragma once

#include "Tivani/Settings/EventSettings.h"

#include "platform/rx/Observable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvo::app {

// What the grouped event list reads of the settings, in the popover and under the next-event
// item.
// Every stream starts with the current value and emits each later change.
class EventListSettings : public EventSettings {
public:
    virtual platform::rx::Observable<bool> showPastEvents() const = 0;
    virtual platform::rx::Observable<bool> showOverdueReminders() const = 0;
    virtual platform::rx::Observable<bool> showAllDayEvents() const = 0;
};

} // namespace orvo::app
