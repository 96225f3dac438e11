#pragma once

#include "Tivani/Settings/AppearanceSettings.h"

#include "platform/rx/Observable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvo::app {

// What event rows and the event details read of the settings.
// Every stream starts with the current value and emits each later change.
class EventSettings : public AppearanceSettings {
public:
    virtual platform::rx::Observable<bool> forceLocalTimeZone() const = 0;
    virtual platform::rx::Observable<bool> showAllDayDetails() const = 0;
    virtual platform::rx::Observable<bool> showRecurrenceIndicator() const = 0;
    virtual platform::rx::Observable<bool> showMap() const = 0;
};

} // namespace orvo::app
