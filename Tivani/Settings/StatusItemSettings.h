#pragma once

#include "Tivani/StatusItems/StatusItemBackgroundStyle.h"
#include "Tivani/StatusItems/StatusItemIconStyle.h"

#include "platform/rx/Observable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvo::app {

// What the date item reads of the settings.
// Every stream starts with the current value and emits each later change.
// statusItemDateStyle is the stored date style: 1 short … 4 full; 0 or any other value selects
// the custom pattern statusItemDateFormat.
class StatusItemSettings {
public:
    virtual ~StatusItemSettings() = default;

    virtual platform::rx::Observable<bool> showEventStatusItem() const = 0;
    virtual platform::rx::Observable<bool> showStatusItemDate() const = 0;
    virtual platform::rx::Observable<bool> showStatusItemIcon() const = 0;
    virtual platform::rx::Observable<bool> showStatusItemLunarDate() const = 0;
    virtual platform::rx::Observable<StatusItemBackgroundStyle>
    statusItemBackgroundStyle() const = 0;
    virtual platform::rx::Observable<QString> statusItemDateFormat() const = 0;
    virtual platform::rx::Observable<unsigned> statusItemDateStyle() const = 0;
    virtual platform::rx::Observable<StatusItemIconStyle> statusItemIconStyle() const = 0;
    virtual platform::rx::Observable<double> statusItemTextScaling() const = 0;
};

} // namespace orvo::app
