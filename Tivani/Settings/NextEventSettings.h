#pragma once

#include "Tivani/Settings/EventListSettings.h"

#include "platform/rx/Observable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvo::app {

// What the next-event and next-reminder items read of the settings.
// Every stream starts with the current value and emits each later change.
// eventStatusItemCheckRange is in hours.
class NextEventSettings : public EventListSettings {
public:
    virtual platform::rx::Observable<bool> showEventStatusItem() const = 0;
    virtual platform::rx::Observable<bool> showEventStatusItemTitle() const = 0;
    virtual platform::rx::Observable<QStringList> hiddenEventStatusItemTitleCalendars() const = 0;
    virtual platform::rx::Observable<bool> eventStatusItemIgnoreMaybe() const = 0;
    virtual platform::rx::Observable<int> eventStatusItemCheckRange() const = 0;
    virtual platform::rx::Observable<bool> eventStatusItemFlashing() const = 0;
    virtual platform::rx::Observable<bool> eventStatusItemSound() const = 0;
    virtual platform::rx::Observable<bool> eventStatusItemAttentionStartAt5min() const = 0;
    virtual platform::rx::Observable<bool> showFullScreenEvent() const = 0;
    virtual platform::rx::Observable<double> eventStatusItemTextScaling() const = 0;
    virtual platform::rx::Observable<int> eventStatusItemLength() const = 0;
    virtual platform::rx::Observable<bool> eventStatusItemDetectNotch() const = 0;
    virtual platform::rx::Observable<int> eventStatusItemNotchLength() const = 0;
};

} // namespace orvo::app
